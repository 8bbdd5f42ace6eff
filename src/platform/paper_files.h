#pragma once
// The files of the virtual printer: PNG pages (8-bit grey, their resolution recorded), one a
// sheet, or one PDF of all the sheets at the paper's true size (platform/paper_pdf.h). Each
// sheet is inked by InkSheet, and the resolution recorded and the PDF's scale are the ink's.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/paper.h"
#include "platform/paper_pdf.h"
#include "platform/replace_files.h"

enum class PaperFormat { PDF, PNG };

// "pdf" for NAME.pdf, "png" for NAME.png (in any case); false for other names.
bool PaperFormatOfName(const std::string& path, PaperFormat& format);
// The file of page n (from 1) of a PNG output: the path itself for page 1, then NAME-2.png,
// NAME-3.png and so on beside it (NAME is the path without ".png").
std::string PngPagePath(const std::string& path, int page);

// The PNG file of one sheet; empty when encoding fails.
std::vector<std::uint8_t> SheetPng(const PaperSheet& sheet, const PaperSize& paper, int dpi);

// Takes away the pages after page n of a PNG output (n + 1, n + 2, ... for as long as they
// follow on), which an earlier print with more pages left; their names are added to removed.
// Returns 0, or an error number for a page that is there and cannot be taken away.
int RemovePagesAfter(const std::string& path, int n, std::vector<std::string>& removed);

// The files of one print, written as its sheets come: each sheet is inked and encoded when it
// is added, so that only one is held at a time. Every file stays under its temporary name until
// Place puts them all in place as one; when that does not happen, none of them is left.
class PaperFiles {
 public:
  // PNG pages are numbered from firstPage.
  PaperFiles(PaperFormat format, std::string path, const PaperSize& paper, int dpi,
             int firstPage = 1);
  // 0 or an error number; after one, nothing more is written and Place fails.
  int Add(const PaperSheet& sheet);
  // Puts the files in place; 0 or an error number.
  int Place();
  int Pages() const { return pages_; }
  // The files written, by the path given, in order.
  std::vector<std::string> Written() const;

 private:
  PaperFormat format_;
  std::string path_;
  PaperSize paper_;
  int dpi_;
  int firstPage_;
  int pages_ = 0;
  int error_ = 0;
  PdfDocument pdf_;
  std::vector<StagedFile> files_;
};
