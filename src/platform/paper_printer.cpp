#include "platform/paper_printer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <new>
#include <optional>

#include "machine/errors.h"
#include "platform/paper_files.h"

namespace {

PaperJobReader jobReader = nullptr;
bool selected = false;
PaperFormat format = PaperFormat::PDF;
std::string path;
bool jobOpen = false;
std::vector<std::uint8_t> job;

// The pages of the session: those in place in FILE, and those laid since that are still to be
// written (after a write that failed).
int pagesWritten = 0;
int pagesUnwritten = 0;
std::vector<std::vector<std::uint8_t>> unwrittenPngs;  // pages pagesWritten + 1 on
// The PDF: its first writtenLength bytes, the header and the pages in place, are read back from
// the file last put in place, held open (FILE may be replaced meanwhile); unwrittenPdf follows.
std::optional<PdfDocument> pdf;
int pdfFile = -1;
std::uint64_t writtenLength = 0;
std::vector<std::uint8_t> unwrittenPdf;
// FILE anew during a job: the part in place is copied before the job's first sheet is inked,
// so that the disk takes it meanwhile.
StagedFile pdfAnew;
bool pdfAnewStarted = false;

bool HasPrefix(const std::string& text, const char* prefix) {
  return text.rfind(prefix, 0) == 0;
}

// True when a file at the path could be made: its directory is there and may be written, and
// the path is not a directory.
bool Writable(const std::string& file) {
  struct stat st;
  if (stat(file.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return false;
  const std::string dir = std::filesystem::path(file).parent_path().string();
  return access(dir.empty() ? "." : dir.c_str(), W_OK | X_OK) == 0;
}

void ForgetPages() {
  pagesWritten = pagesUnwritten = 0;
  unwrittenPngs.clear();
  pdf.reset();
  if (pdfFile >= 0) close(pdfFile);
  pdfFile = -1;
  writtenLength = 0;
  unwrittenPdf.clear();
  pdfAnew = StagedFile();
  pdfAnewStarted = false;
}

// Starts FILE anew with the part in place, once a job; a failure stays with the file and is
// reported when it is placed.
void StartPdfAnew() {
  if (pdfAnewStarted) return;
  pdfAnewStarted = true;
  if (!pdfAnew.Start(path) && pdfFile >= 0) pdfAnew.CopyFrom(pdfFile, writtenLength);
}

// The job's sheets inked and encoded as they come; 0, or 7 when one could not be.
int LayJob() {
  if (!jobReader) return 0;
  int failure = 0;
  jobReader(job, PAPER_LETTER, [&failure](const PaperSheet& sheet) {
    if (format == PaperFormat::PNG) {
      std::vector<std::uint8_t> png = SheetPng(sheet, PAPER_LETTER, DEFAULT_PAPER_DPI);
      if (png.empty()) failure = ERR_OUT_OF_MEMORY;
      if (!failure) unwrittenPngs.push_back(std::move(png));
    } else {
      if (!pdf) pdf.emplace(PAPER_LETTER);
      StartPdfAnew();
      if (!pdf->AddPage(InkSheet(sheet, PAPER_LETTER, DEFAULT_PAPER_DPI)))
        failure = ERR_OUT_OF_MEMORY;
      const std::vector<std::uint8_t> bytes = pdf->TakeNewBytes();
      unwrittenPdf.insert(unwrittenPdf.end(), bytes.begin(), bytes.end());
    }
    if (!failure) ++pagesUnwritten;
    return failure == 0;
  });
  return failure;
}

int WritePngs() {
  std::vector<NewFile> files;
  for (std::size_t i = 0; i < unwrittenPngs.size(); ++i)
    files.push_back({PngPagePath(path, pagesWritten + 1 + static_cast<int>(i)), unwrittenPngs[i]});
  if (const int e = ReplaceFiles(files)) return e;
  unwrittenPngs.clear();
  return 0;
}

// FILE anew: the part in place (copied when the first new page came), the new pages, and the
// end after them.
int WritePdf() {
  StartPdfAnew();
  StagedFile file = std::move(pdfAnew);
  pdfAnewStarted = false;
  int e = file.Write(unwrittenPdf);
  if (!e) e = file.Write(pdf->End());
  const int written = e ? -1 : file.OpenToRead();
  if (!e && written < 0) e = ERR_PATH_ACCESS;
  if (!e) e = PlaceFiles({&file, 1});
  if (e) {
    if (written >= 0) close(written);
    return e;
  }
  if (pdfFile >= 0) close(pdfFile);
  pdfFile = written;
  writtenLength += unwrittenPdf.size();
  unwrittenPdf.clear();
  return 0;
}

}  // namespace

void SetPaperJobReader(PaperJobReader reader) {
  jobReader = reader;
}

bool IsPaperDestination(const std::string& destination) {
  return (HasPrefix(destination, "pdf:") || HasPrefix(destination, "png:")) &&
         destination.size() > 4;
}

void SelectPaperDestination(const std::string& destination) {
  selected = IsPaperDestination(destination);
  jobOpen = false;
  job.clear();
  ForgetPages();
  if (!selected) return;
  format = HasPrefix(destination, "pdf:") ? PaperFormat::PDF : PaperFormat::PNG;
  path = std::filesystem::absolute(destination.substr(4)).string();
}

bool PaperDestinationSelected() {
  return selected;
}

int OpenPaper() {
  if (!Writable(path)) return ERR_DEVICE_UNAVAILABLE;
  jobOpen = true;
  return 0;
}

int SendToPaper(std::span<const std::uint8_t> bytes) {
  if (!jobOpen)
    if (const int e = OpenPaper()) return e;
  try {
    job.insert(job.end(), bytes.begin(), bytes.end());
  } catch (const std::bad_alloc&) {
    return ERR_OUT_OF_MEMORY;
  }
  return 0;
}

int EndPaperJob() {
  if (!jobOpen) return 0;
  jobOpen = false;
  int e = 0;
  try {
    e = LayJob();
  } catch (const std::bad_alloc&) {
    e = ERR_OUT_OF_MEMORY;
  }
  job.clear();
  job.shrink_to_fit();
  if (e) return e;
  if (pagesUnwritten == 0) return 0;
  try {
    e = format == PaperFormat::PNG ? WritePngs() : WritePdf();
  } catch (const std::bad_alloc&) {
    e = ERR_OUT_OF_MEMORY;
  }
  if (e) return e == ERR_OUT_OF_MEMORY ? e : ERR_DEVICE_UNAVAILABLE;
  pagesWritten += pagesUnwritten;
  pagesUnwritten = 0;
  if (format == PaperFormat::PNG) {
    std::vector<std::string> removed;
    RemovePagesAfter(path, pagesWritten, removed);  // a page that stays is only misleading
  }
  return 0;
}
