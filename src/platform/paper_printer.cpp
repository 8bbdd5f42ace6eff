#include "platform/paper_printer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "machine/errors.h"

namespace {

PaperJobReader jobReader = nullptr;
bool selected = false;
PaperFormat format = PaperFormat::PDF;
std::string path;
bool jobOpen = false;
std::vector<std::uint8_t> job;
std::vector<PaperSheet> sheets;  // of every job of the session
std::size_t sheetsWritten = 0;   // PNG pages that are already on disk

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
  sheets.clear();
  sheetsWritten = 0;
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
  job.insert(job.end(), bytes.begin(), bytes.end());
  return 0;
}

int EndPaperJob() {
  if (!jobOpen) return 0;
  jobOpen = false;
  std::vector<PaperSheet> laid;
  if (jobReader) laid = jobReader(job, PAPER_LETTER);
  job.clear();
  if (laid.empty() && sheetsWritten == sheets.size()) return 0;
  sheets.insert(sheets.end(), std::make_move_iterator(laid.begin()),
                std::make_move_iterator(laid.end()));
  if (WritePaperFiles(format, path, sheets, PAPER_LETTER, DEFAULT_PAPER_DPI, sheetsWritten) != 0)
    return ERR_DEVICE_UNAVAILABLE;
  sheetsWritten = sheets.size();
  return 0;
}
