#pragma once
// The PDF of the virtual printer's sheets, written a page at a time. The file is the header,
// then each page once, in order, then an end: the page tree, the catalogue and the
// cross-reference table of the pages so far. A document that was ended is carried on by writing
// its new pages in place of the old end and a new end after them, so that a page costs the same
// whatever came before it.
//
// Each page is the paper's true size with the inked part of the sheet on it as an 8-bit grey
// image, compressed with zlib, at the ink's resolution.
#include <cstdint>
#include <vector>

#include "platform/paper.h"

class PdfDocument {
 public:
  explicit PdfDocument(const PaperSize& paper);

  // One more page, of the inked sheet. False when it cannot be encoded.
  bool AddPage(const InkedSheet& inked);
  // The bytes added since the last take: the header at first, then the pages.
  std::vector<std::uint8_t> TakeNewBytes();
  // The end of the document after the pages so far.
  std::vector<std::uint8_t> End() const;
  int Pages() const { return static_cast<int>(pageObjects_.size()); }

 private:
  // Starts object number n (the next one) in fresh_.
  void BeginObject(int n);
  int NewObject();

  PaperSize paper_;
  std::vector<std::uint64_t> offsets_;  // of object n at n - 1
  std::vector<int> pageObjects_;
  std::uint64_t taken_ = 0;  // bytes taken before fresh_
  std::vector<std::uint8_t> fresh_;
};
