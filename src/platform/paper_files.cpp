// The outputs of the virtual printer: PNG pages through the one PNG encoder, and PDF through
// PdfDocument, each page the inked sheet laid at the paper's true size.
#include "platform/paper_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "machine/errors.h"
#include "platform/host_errors.h"
#include "platform/png_writer.h"

namespace {

// The tail must be given in lower case, since only the text's letters are lowered.
bool EndsWith(const std::string& text, const char* tail) {
  const std::size_t n = std::strlen(tail);
  if (text.size() < n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(text[text.size() - n + i])) != tail[i])
      return false;
  return true;
}

}  // namespace

// The resolution recorded is the one InkSheet settled on, not the one asked for: 1000 is held to
// 720, and the file says 720.
std::vector<std::uint8_t> SheetPng(const PaperSheet& sheet, const PaperSize& paper, int dpi) {
  const InkedSheet inked = InkSheet(sheet, paper, dpi);
  return EncodePng(inked.image.width, inked.image.height, PngKind::GREY8, inked.image.grey.data(),
                   static_cast<std::size_t>(inked.image.width),
                   {.pixelsPerInch = inked.dpi, .fast = true, .palette = {}});
}

bool PaperFormatOfName(const std::string& path, PaperFormat& format) {
  if (EndsWith(path, ".pdf")) {
    format = PaperFormat::PDF;
    return true;
  }
  if (EndsWith(path, ".png")) {
    format = PaperFormat::PNG;
    return true;
  }
  return false;
}

std::string PngPagePath(const std::string& path, int page) {
  if (page <= 1) return path;
  // NAME.PNG gives NAME-2.png, and a path without the ending is kept whole: scan gives scan-2.png.
  const std::string base = EndsWith(path, ".png") ? path.substr(0, path.size() - 4) : path;
  return base + "-" + std::to_string(page) + ".png";
}

int RemovePagesAfter(const std::string& path, int n, std::vector<std::string>& removed) {
  // Goes on until the first gap: with n = 3 and pages 4, 5 and 7 there, 4 and 5 go and 7 stays.
  // lstat looks at a link itself, and unlink takes away the link, not its target.
  for (int page = n + 1;; ++page) {
    const std::string name = PngPagePath(path, page);
    struct stat st;
    // Only files are pages; a directory of the name ends them too.
    if (lstat(name.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return 0;
    if (unlink(name.c_str()) != 0) return HostErrorNumber(errno);
    removed.push_back(name);
  }
}

PaperFiles::PaperFiles(PaperFormat format, std::string path, const PaperSize& paper, int dpi,
                       int firstPage)
    : format_(format),
      path_(std::move(path)),
      paper_(paper),
      dpi_(dpi),
      firstPage_(firstPage),
      pdf_(paper) {
  // The one PDF file is started here, and a failure waits in error_ for Add or Place to return it.
  // PNG files are started in Add, one a sheet.
  if (format_ == PaperFormat::PDF) {
    files_.emplace_back();
    error_ = files_.back().Start(path_);
  }
}

int PaperFiles::Add(const PaperSheet& sheet) {
  if (error_) return error_;
  if (format_ == PaperFormat::PDF) {
    if (!pdf_.AddPage(InkSheet(sheet, paper_, dpi_))) return error_ = ERR_OUT_OF_MEMORY;
    error_ = files_.back().Write(pdf_.TakeNewBytes());
  } else {
    const std::vector<std::uint8_t> png = SheetPng(sheet, paper_, dpi_);
    if (png.empty()) return error_ = ERR_OUT_OF_MEMORY;
    files_.emplace_back();
    StagedFile& page = files_.back();
    // pages_ counts finished pages only, so this is the next name: firstPage 4 with 2 pages done
    // gives page 6.
    error_ = page.Start(PngPagePath(path_, firstPage_ + pages_));
    if (!error_) error_ = page.Write(png);
    // Written and closed now, so that a print of many pages does not hold them all open.
    if (!error_) error_ = page.Finish();
  }
  if (!error_) ++pages_;
  return error_;
}

int PaperFiles::Place() {
  if (!error_ && format_ == PaperFormat::PDF) {
    // A print without sheets still has the PDF header to write here. It has to come before End,
    // whose offsets count these bytes as already in the file.
    error_ = files_.back().Write(pdf_.TakeNewBytes());
    if (!error_) error_ = files_.back().Write(pdf_.End());
  }
  if (!error_) error_ = PlaceFiles(files_);
  files_.clear();
  return error_;
}

std::vector<std::string> PaperFiles::Written() const {
  if (format_ == PaperFormat::PDF) return {path_};
  std::vector<std::string> names;
  // The names come from the page count, since Place empties files_.
  for (int page = 0; page < pages_; ++page) names.push_back(PngPagePath(path_, firstPage_ + page));
  return names;
}
