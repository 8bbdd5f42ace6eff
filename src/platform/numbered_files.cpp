/*
 * Keeps a table of open files indexed by number. OpenFile fills a slot, the reading and writing
 * functions look it up again on each call, and CloseFile resets it. The work is done in steps
 * handed to RunStep, each returning 0 or an error number, so a refused call and a failed system
 * call take the same way out. An entry is either the printer's channel, with no descriptor, or a
 * file with one.
 */
#include "platform/numbered_files.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "machine/errors.h"
#include "machine/faults.h"
#include "platform/drives.h"
#include "platform/host_errors.h"
#include "platform/printer.h"

namespace {

struct OpenEntry {
  bool open = false;
  bool printer = false;
  int fd = -1;
  FileMode mode = MODE_INPUT;
  std::string hostPath;
};
// Slot 0 is never used, so that a file number is its own index.
OpenEntry openFiles[MAX_FILE_NUMBER + 1];

// The printer's data channel is opened by this one name, which no typed name can be: a typed
// base always gets an extension, so a base typed as "lpt1:" names the ordinary file LPT1:.DRW.
bool IsPrinterChannel(const std::string& name) {
  return strcasecmp(name.c_str(), "LPT1:BIN") == 0;
}

OpenEntry* Entry(int number) {
  if (number < 1 || number > MAX_FILE_NUMBER || !openFiles[number].open) return nullptr;
  return &openFiles[number];
}

}  // namespace

int FreeFileNumber() {
  for (int n = 1; n <= MAX_FILE_NUMBER; ++n)
    if (!openFiles[n].open) return n;
  ReportError(ERR_BAD_FILE_NUMBER);
  // Number 255 is itself open here, so an OpenFile with it ends in ERR_FILE_ALREADY_OPEN.
  return MAX_FILE_NUMBER;
}

void OpenFile(const std::string& name, int number, FileMode mode) {
  RunStep([&]() -> int {
    if (number < 1 || number > MAX_FILE_NUMBER) return ERR_BAD_FILE_NUMBER;
    if (openFiles[number].open) return ERR_FILE_ALREADY_OPEN;
    // The entry is built apart and stored only once everything has succeeded, so a failed open
    // leaves the number free.
    OpenEntry entry;
    entry.mode = mode;
    if (IsPrinterChannel(name)) {
      if (const int fault = TakeFault("printer")) return fault;
      if (const int e = PrinterOpen()) return e;
      entry.printer = true;
    } else {
      if (const int fault = TakeFault(OpenFaultService())) return fault;
      if (const int e = HostPath(name, entry.hostPath)) return e;
      const int flags = mode == MODE_OUTPUT ? O_WRONLY | O_CREAT | O_TRUNC : O_RDONLY;
      const int fd = OpenRegularFile(entry.hostPath, flags);
      // A negative result is the error number with its sign turned: -75 ends the step with 75.
      if (fd < 0) return -fd;
      entry.fd = fd;
    }
    entry.open = true;
    openFiles[number] = entry;
    return 0;
  });
}

void CloseFile(int number) {
  OpenEntry* entry = Entry(number);
  if (!entry) return;
  if (entry->fd >= 0) close(entry->fd);
  *entry = OpenEntry{};
}

void CloseAllFiles() {
  for (int n = 1; n <= MAX_FILE_NUMBER; ++n) CloseFile(n);
}

void ReadRecord(int number, int k, Record& record) {
  // Cleared outside the step, so that a refused read leaves zeros and not the previous record.
  record.fill(0);
  RunStep([&]() -> int {
    const OpenEntry* entry = Entry(number);
    if (!entry || entry->printer || k < 1) return ERR_BAD_FILE_NUMBER;
    // Records count from 1: k = 3 reads bytes 16 to 23. The cast comes before the product, which
    // could overflow an int for a large k. pread leaves the file position alone, so ReadBytes
    // carries on where it was.
    const ssize_t n =
        pread(entry->fd, record.data(), RECORD_BYTES, static_cast<off_t>(k - 1) * RECORD_BYTES);
    if (n < 0) return HostErrorNumber(errno);
    for (ssize_t i = n; i < RECORD_BYTES; ++i) record[i] = 0;  // beyond the end reads as 0
    return 0;
  });
}

std::int32_t FileLength(int number) {
  std::int32_t length = 0;
  RunStep([&]() -> int {
    const OpenEntry* entry = Entry(number);
    if (!entry || entry->printer) return ERR_BAD_FILE_NUMBER;
    struct stat st;
    if (fstat(entry->fd, &st) != 0) return HostErrorNumber(errno);
    length = static_cast<std::int32_t>(st.st_size);
    return 0;
  });
  return length;
}

int ReadBytes(int number, std::uint8_t* destination, int count) {
  int total = 0;
  RunStep([&]() -> int {
    const OpenEntry* entry = Entry(number);
    if (!entry || entry->printer) return ERR_BAD_FILE_NUMBER;
    const int error = ReadAll(entry->fd, destination, count, total);
    return error ? HostErrorNumber(error) : 0;
  });
  return total;
}

void SetLineWidth(int number) {
  if (!Entry(number)) ReportError(ERR_BAD_FILE_NUMBER);
}

void WriteBytes(int number, std::span<const std::uint8_t> bytes) {
  RunStep([&]() -> int {
    const OpenEntry* entry = Entry(number);
    if (!entry) return ERR_BAD_FILE_NUMBER;
    // The printer is tested before the mode, so its channel takes bytes whatever mode it was
    // opened in.
    if (entry->printer) return PrinterSend(bytes);
    if (entry->mode == MODE_INPUT || entry->mode == MODE_BINARY) return ERR_BAD_FILE_MODE;
    return WriteAll(entry->fd, bytes.data(), bytes.size());
  });
}

void WriteLineEnd(int number) {
  static constexpr std::uint8_t CR_LF[] = {13, 10};
  WriteBytes(number, CR_LF);
}
