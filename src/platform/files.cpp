/*
 * Maps DOS-style names onto host paths and gives numbered files, fixed-length records and
 * memory-image files on top of POSIX calls. A name goes through HostPath, which uses the drive
 * table and MatchCase; OpenFile then fills a slot of openFiles, and the read, write and length
 * functions find that slot again through Entry. Most operations run as a step handed to RunStep
 * that returns 0 or an error number, with TakeFault asked at set points for a fault to deliver
 * instead. Memory images bypass the numbered slots: they are built or read whole, and saved
 * through ReplaceFiles. A drive must be mapped with MapDrive before a name with its letter can be
 * resolved.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "machine/errors.h"
#include "machine/faults.h"
#include "machine/host.h"
#include "machine/screen.h"
#include "platform/host_errors.h"
#include "platform/printer.h"
#include "platform/replace_files.h"

namespace {

constexpr int DRIVE_COUNT = 8;  // A..H
// An empty string means that the drive is not mapped, which is what DriveMapped tests.
std::string driveDirectory[DRIVE_COUNT];
// One flag for each letter A to Z, not just A to H, because HostPath also warns once about letters
// that can never be mapped.
bool driveWarned[26];

// The state of one file number. A printer entry keeps fd at -1, so code that uses fd has to rule
// out printer first; hostPath is kept for DeleteFile, which compares against it.
struct OpenEntry {
  bool open = false;
  bool printer = false;
  int fd = -1;
  FileMode mode = MODE_INPUT;
  std::string hostPath;
};
// Indexed directly by file number, hence the extra element; slot 0 stays closed because numbers
// start at 1.
OpenEntry openFiles[MAX_FILE_NUMBER + 1];

// Finds an existing entry of dir whose name equals name whatever its case.
std::string MatchCase(const std::string& dir, const std::string& name) {
  struct stat st;
  const std::string exact = dir + "/" + name;
  // An exact match wins before the directory is scanned, so where both A.DRW and a.drw exist the
  // typed one is taken. lstat lets a symbolic link with a missing target count as an existing
  // name.
  if (lstat(exact.c_str(), &st) == 0) return name;
  DIR* d = opendir(dir.empty() ? "/" : dir.c_str());
  // A directory that can't be listed, or one without a match, gives the name back as typed. A new
  // file is thus created in the typed case, and a missing one is reported by whoever opens the
  // path.
  if (!d) return name;
  std::string found = name;
  while (const dirent* e = readdir(d)) {
    if (strcasecmp(e->d_name, name.c_str()) == 0) {
      found = e->d_name;
      break;
    }
  }
  closedir(d);
  return found;
}

// The printer's data channel is opened by this one name, which no typed name can be: a typed
// base always gets an extension, so a base typed as "lpt1:" names the ordinary file LPT1:.DRW.
bool IsPrinterChannel(const std::string& name) {
  return strcasecmp(name.c_str(), "LPT1:BIN") == 0;
}

// Opens a regular file, and only that: a FIFO, a device or a directory is refused at once
// (error 75) without being opened in a way that could wait or act on a device. Returns the
// descriptor or, negated, the error number.
int OpenRegularFile(const std::string& path, int flags) {
  struct stat st;
  // A failed stat isn't an error yet: the name may be about to be created through O_CREAT, and
  // otherwise open gives the errno to report.
  if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return -ERR_PATH_ACCESS;
  // Should the name change in between, O_NONBLOCK keeps the open of a FIFO from waiting.
  const int fd = open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) return -OpenErrorNumber(errno, path);
  // Checks the object really opened, since the name may have come to mean something else after the
  // stat above.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return -ERR_PATH_ACCESS;
  }
  // The flag was wanted for the open alone, so it is cleared and the other status flags are kept.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

// Reads until count bytes are in or the file ends; got says how many came. Returns 0, or the
// errno of a failed read (got then counts what came before it).
int ReadAll(int fd, std::uint8_t* into, int count, int& got) {
  got = 0;
  while (got < count) {
    const ssize_t n = read(fd, into + got, static_cast<std::size_t>(count - got));
    // A signal that arrives before any byte was read is no failure; the same read is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) break;
    got += static_cast<int>(n);
  }
  return 0;
}

// The common check of a file number: null when it is out of range or not open, so callers need no
// range test before they use the slot.
OpenEntry* Entry(int number) {
  if (number < 1 || number > MAX_FILE_NUMBER || !openFiles[number].open) return nullptr;
  return &openFiles[number];
}

}  // namespace

bool MapDrive(char letter, const std::string& directory) {
  const int d = std::toupper(static_cast<unsigned char>(letter)) - 'A';
  if (d < 0 || d >= DRIVE_COUNT) return false;
  driveDirectory[d] = directory;
  // HostPath adds its own slash before each part, so trailing ones are dropped: "/data//" becomes
  // "/data". The size test keeps "/" itself, which would otherwise become empty and read as
  // unmapped.
  while (driveDirectory[d].size() > 1 && driveDirectory[d].back() == '/')
    driveDirectory[d].pop_back();
  return true;
}

bool DriveMapped(char letter) {
  const int d = std::toupper(static_cast<unsigned char>(letter)) - 'A';
  return d >= 0 && d < DRIVE_COUNT && !driveDirectory[d].empty();
}

int HostPath(const std::string& dosName, std::string& hostPath) {
  std::string rest = dosName;
  std::string base;
  // With C mapped to /data, "C:\SV3\WIRE.GLY" gives the base /data and the parts SV3 and WIRE.GLY,
  // hence /data/SV3/WIRE.GLY when the entries have that case. "C:WIRE.GLY" starts from the mapped
  // directory too, as no current directory is kept for each drive.
  if (rest.size() >= 2 && rest[1] == ':' && std::isalpha(static_cast<unsigned char>(rest[0]))) {
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(rest[0])));
    if (!DriveMapped(letter)) {
      if (!driveWarned[letter - 'A']) {
        if (letter <= 'A' + DRIVE_COUNT - 1)
          std::fprintf(stderr, "sorvane: drive %c: is not mapped; map it with --drive %c=DIR\n",
                       letter, letter);
        else
          std::fprintf(stderr, "sorvane: drive %c: does not exist; the drives are A to H\n",
                       letter);
        driveWarned[letter - 'A'] = true;
      }
      return ERR_PATH_NOT_FOUND;
    }
    base = driveDirectory[letter - 'A'];
    rest.erase(0, 2);
  } else if (!rest.empty() && (rest[0] == '\\' || rest[0] == '/')) {
    base = "";  // the root of the current drive
  } else {
    base = ".";
  }
  std::vector<std::string> parts;
  std::string part;
  for (const char c : rest) {
    if (c == '\\' || c == '/') {
      // Empty parts are skipped, so leading, doubled and trailing separators add nothing to the
      // path.
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  std::string path = base;
  for (const std::string& p : parts) {
    // Each part is looked up in the path built so far, which already has the real case of the
    // directories above it. Matching the whole name at once would miss a directory whose case
    // differs.
    const std::string name = MatchCase(path, p);
    path.push_back('/');
    path.append(name);
  }
  // The path is empty only for a name made of separators alone, such as "\", which stands for the
  // root.
  hostPath = path.empty() ? std::string(1, '/') : std::move(path);
  return 0;
}

int FreeFileNumber() {
  for (int n = 1; n <= MAX_FILE_NUMBER; ++n)
    if (!openFiles[n].open) return n;
  ReportError(ERR_BAD_FILE_NUMBER);
  // Reached only when every number is taken. The number returned is then itself in use, so
  // OpenFile refuses it with ERR_FILE_ALREADY_OPEN.
  return MAX_FILE_NUMBER;
}

bool FileOpen(int number) {
  return Entry(number) != nullptr;
}

void OpenFile(const std::string& name, int number, FileMode mode, int /*recordLength*/) {
  RunStep([&]() -> int {
    if (number < 1 || number > MAX_FILE_NUMBER) return ERR_BAD_FILE_NUMBER;
    if (openFiles[number].open) return ERR_FILE_ALREADY_OPEN;
    // The entry is built aside and stored in the table only after everything has succeeded, so a
    // failed open leaves the number free.
    OpenEntry entry;
    entry.mode = mode;
    if (IsPrinterChannel(name)) {
      if (const int fault = TakeFault("printer")) return fault;
      if (const int e = PrinterOpen()) return e;
      entry.printer = true;
    } else {
      if (const int fault = TakeFault(OpenFaultService())) return fault;
      if (const int e = HostPath(name, entry.hostPath)) return e;
      // MODE_INPUT and MODE_BINARY keep this read-only flag, which matches WriteBytes refusing
      // both modes.
      int flags = O_RDONLY;
      if (mode == MODE_OUTPUT) flags = O_WRONLY | O_CREAT | O_TRUNC;
      if (mode == MODE_RANDOM) flags = O_RDWR | O_CREAT;
      int fd = OpenRegularFile(entry.hostPath, flags);
      // When a random file exists but may not be written, it is opened for reading only. Its
      // records can still be read, and WriteRecord reports the refusal when a write is tried.
      if (fd == -ERR_PATH_ACCESS && mode == MODE_RANDOM &&
          access(entry.hostPath.c_str(), F_OK) == 0)
        fd = OpenRegularFile(entry.hostPath, O_RDONLY);  // a read-only companion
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
  // A printer entry has no descriptor, so closing it only frees the number; the print job is ended
  // in EndProgram. A number that isn't open is silently ignored, which CloseAllFiles relies on.
  if (entry->fd >= 0) close(entry->fd);
  *entry = OpenEntry{};
}

void CloseAllFiles() {
  for (int n = 1; n <= MAX_FILE_NUMBER; ++n) CloseFile(n);
}

void ReadRecord(int number, int k, Record& record) {
  // Cleared before anything can fail, so the caller gets zeros rather than old contents after an
  // error.
  record.fill(0);
  RunStep([&]() -> int {
    const OpenEntry* entry = Entry(number);
    if (!entry || entry->printer || k < 1) return ERR_BAD_FILE_NUMBER;
    // Records count from 1: record 3 starts at byte (3 - 1) * 8 = 16. pread leaves the file
    // position alone, so record access doesn't disturb ReadBytes on the same number.
    const ssize_t n =
        pread(entry->fd, record.data(), RECORD_BYTES, static_cast<off_t>(k - 1) * RECORD_BYTES);
    if (n < 0) return HostErrorNumber(errno);
    for (ssize_t i = n; i < RECORD_BYTES; ++i) record[i] = 0;  // beyond the end reads as 0
    return 0;
  });
}

void WriteRecord(int number, int k, const Record& record) {
  RunStep([&]() -> int {
    const OpenEntry* entry = Entry(number);
    if (!entry || entry->printer || k < 1) return ERR_BAD_FILE_NUMBER;
    const ssize_t n =
        pwrite(entry->fd, record.data(), RECORD_BYTES, static_cast<off_t>(k - 1) * RECORD_BYTES);
    // EBADF is what a descriptor opened only for reading gives, including the fallback in
    // OpenFile, so it is reported as a refused access.
    if (n < 0) return errno == EBADF ? ERR_PATH_ACCESS : HostErrorNumber(errno);
    // A record written only in part is taken as a full disk, since a short write sets no errno.
    if (n < RECORD_BYTES) return ERR_DISK_FULL;
    return 0;
  });
}

std::int32_t FileLength(int number) {
  // Stays 0 when the step fails, so 0 can mean an empty file or an error that was reported.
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
    // total is filled even when the read fails, so the caller learns how many bytes arrived before
    // the error.
    const int error = ReadAll(entry->fd, destination, count, total);
    return error ? HostErrorNumber(error) : 0;
  });
  return total;
}

void DeleteFile(const std::string& name) {
  RunStep([&]() -> int {
    if (const int fault = TakeFault("delete")) return fault;
    std::string path;
    if (const int e = HostPath(name, path)) return e;
    // An open file is not deleted. HostPath gives an existing name in its stored case, so a name
    // typed in another case still matches the path kept by OpenFile.
    for (int n = 1; n <= MAX_FILE_NUMBER; ++n)
      if (openFiles[n].open && openFiles[n].hostPath == path) return ERR_FILE_ALREADY_OPEN;
    if (unlink(path.c_str()) != 0) return OpenErrorNumber(errno, path);
    return 0;
  });
}

void SetLineWidth(int number, int /*width*/) {
  // No line break is ever added on any channel, so the width needs no record.
  if (!Entry(number)) ReportError(ERR_BAD_FILE_NUMBER);
}

void WriteBytes(int number, std::span<const std::uint8_t> bytes) {
  RunStep([&]() -> int {
    const OpenEntry* entry = Entry(number);
    if (!entry) return ERR_BAD_FILE_NUMBER;
    // The printer is handled before the mode test, as its entry has no descriptor and its mode
    // plays no part.
    if (entry->printer) return PrinterSend(bytes);
    if (entry->mode == MODE_INPUT || entry->mode == MODE_BINARY) return ERR_BAD_FILE_MODE;
    return WriteAll(entry->fd, bytes.data(), bytes.size());
  });
}

void WriteLineEnd(int number) {
  // Carriage return and line feed, the DOS line end, whatever the host uses.
  static constexpr std::uint8_t CR_LF[] = {13, 10};
  WriteBytes(number, CR_LF);
}

std::vector<std::uint8_t> MemoryImageBytes(const std::uint8_t* source, int length) {
  // The screen is recognised by its address, so only a pointer to the very start of screenBitmap
  // gets the screen segment; a copy of the bitmap is recorded with segment 0.
  const int segment = source == screenBitmap ? SCREEN_SEGMENT : 0;
  // Words are stored low byte first. A length of 1000 (0x03E8) is written as 0xE8, 0x03, and
  // MemoryImageLength puts it together again as 0xE8 | 0x03 << 8. Two bytes hold at most 65535.
  const std::uint8_t header[MEMORY_IMAGE_HEADER_BYTES] = {
      MEMORY_IMAGE_MARKER,
      static_cast<std::uint8_t>(segment & 0xFF),
      static_cast<std::uint8_t>(segment >> 8),
      0,
      0,
      static_cast<std::uint8_t>(length & 0xFF),
      static_cast<std::uint8_t>((length >> 8) & 0xFF)};
  std::vector<std::uint8_t> bytes(sizeof header + static_cast<std::size_t>(length));
  std::copy(header, header + sizeof header, bytes.begin());
  std::copy(source, source + length, bytes.begin() + sizeof header);
  return bytes;
}

int MemoryImageLength(std::span<const std::uint8_t, MEMORY_IMAGE_HEADER_BYTES> header) {
  return header[5] | (header[6] << 8);
}

namespace {

// One attempt at writing a memory-image file, and with it a one-record companion when
// recordName is not empty; the memory image is renamed into place last. A pair saved over an
// old pair keeps the old one as NAME.DRW~ and NAME.K~ (beside the files, in their case).
int TrySaveMemoryImage(const std::string& name, const std::uint8_t* source, int length,
                       const std::string& recordName, const Record* record, bool fixedNames,
                       PairSaving how) {
  std::vector<NewFile> files;
  if (!recordName.empty()) {
    // record is read only when there is a recordName, which is why SaveMemoryImage may pass null.
    // The companion goes in first so that the image is the last of the set.
    files.push_back({"", std::vector<std::uint8_t>(record->begin(), record->end()), fixedNames});
    if (const int e = HostPath(recordName, files.back().path)) return e;
  }
  files.push_back({"", MemoryImageBytes(source, length), fixedNames});
  if (const int e = HostPath(name, files.back().path)) return e;
  const Replacing replacing = how == PairSaving::ONLY_NEW ? Replacing::ONLY_NEW : Replacing::ANY;
  // A name that is taken is refused before any fault is met.
  if (replacing == Replacing::ONLY_NEW)
    for (const NewFile& file : files)
      if (HostFileExists(file.path)) return ERR_FILE_ALREADY_EXISTS;
  if (!recordName.empty())
    if (const int fault = TakeFault(OpenFaultService())) return fault;
  if (const int fault = TakeFault("save")) return fault;
  std::vector<std::string> backups;
  // Backups are made only for a pair. SaveMemoryImage also passes KEEPING_BACKUP, but with its
  // single file the list stays empty and the old image is simply replaced. The backup names stand
  // in the same order as files.
  if (how == PairSaving::KEEPING_BACKUP && files.size() == 2)
    for (const NewFile& file : files) backups.push_back(file.path + BACKUP_SUFFIX);
  return ReplaceFiles(files, replacing, backups);
}

int TryLoadMemoryImage(const std::string& name, std::uint8_t* destination, int capacity,
                       int& stored) {
  stored = 0;
  if (const int fault = TakeFault("load")) return fault;
  std::string path;
  if (const int e = HostPath(name, path)) return e;
  const int fd = OpenRegularFile(path, O_RDONLY);
  if (fd < 0) return -fd;
  std::uint8_t header[MEMORY_IMAGE_HEADER_BYTES];
  int got = 0;
  int e = 0;
  if (const int error = ReadAll(fd, header, MEMORY_IMAGE_HEADER_BYTES, got)) {
    e = HostErrorNumber(error);
  } else if (got < MEMORY_IMAGE_HEADER_BYTES) {
    e = ERR_BAD_FILE_MODE;
  } else {
    const int length = MemoryImageLength(header);
    // At most capacity bytes are read, however large the length in the header. With a length of
    // 500 and a capacity of 300, 300 bytes are stored and the error for a bad file still follows.
    const int wanted = length < capacity ? length : capacity;
    if (const int error = ReadAll(fd, destination, wanted, stored)) {
      // A failed read counts as nothing stored, though destination may already be partly
      // overwritten; a file that merely ends early keeps its count.
      stored = 0;
      e = HostErrorNumber(error);
    } else if (stored < wanted || length > capacity) {
      e = ERR_BAD_FILE_MODE;
    }
  }
  close(fd);
  return e;
}

}  // namespace

void SaveMemoryImage(const std::string& name, const std::uint8_t* source, int length) {
  RunStep([&] {
    return TrySaveMemoryImage(name, source, length, "", nullptr, false, PairSaving::KEEPING_BACKUP);
  });
}

bool SaveMemoryImagePair(const std::string& name, const std::uint8_t* source, int length,
                         const std::string& recordName, const Record& record, bool fixedNames,
                         PairSaving how) {
  return RunStep([&] {
    return TrySaveMemoryImage(name, source, length, recordName, &record, fixedNames, how);
  });
}

bool ReadDrawingPair(const std::string& drawingName, const std::string& companionName,
                     DrawingPairFiles& pair) {
  // Companion first, drawing second, the same order in which TrySaveMemoryImage writes them.
  ReplacedFile files[2];
  const bool read = RunStep([&]() -> int {
    if (const int fault = TakeFault(OpenFaultService())) return fault;
    if (const int e = HostPath(companionName, files[0].path)) return e;
    if (const int e = HostPath(drawingName, files[1].path)) return e;
    // The length word has 16 bits, so the largest memory-image file is 7 + 65535 = 65542 bytes.
    if (const int e = ReadReplacedFiles(files, MEMORY_IMAGE_HEADER_BYTES + 0xFFFF)) return e;
    // A missing companion is allowed, a missing drawing is not. ENOENT is passed on with the path
    // so that the error number is chosen as for a failed open.
    return files[1].found ? 0 : OpenErrorNumber(ENOENT, files[1].path);
  });
  if (!read) return false;
  // pair is touched only from here on, so a failed read leaves it as it was. If the companion's
  // own step below fails, the result is false although pair has been filled.
  pair.drawing = std::move(files[1].bytes);
  pair.hasCompanion = files[0].found;
  pair.record.fill(0);  // bytes beyond the end of the companion read as 0
  std::copy_n(files[0].bytes.begin(), std::min(files[0].bytes.size(), pair.record.size()),
              pair.record.begin());
  // The companion is opened too, as a step of its own.
  return !pair.hasCompanion || RunStep([] { return TakeFault(OpenFaultService()); });
}

int TakeMemoryImage(std::span<const std::uint8_t> file, std::uint8_t* destination, int capacity,
                    bool& whole) {
  whole = false;
  // After a fault, or with a file too short for the header, the result is 0 and whole stays false.
  if (!RunStep([] { return TakeFault("load"); })) return 0;
  if (file.size() < MEMORY_IMAGE_HEADER_BYTES) return 0;
  const int length = MemoryImageLength(file.first<MEMORY_IMAGE_HEADER_BYTES>());
  const std::size_t present = file.size() - MEMORY_IMAGE_HEADER_BYTES;
  // The smallest of three limits: the bytes in the file, the length in the header and the room at
  // destination. A file of 107 bytes with a length of 200 and a capacity of 1000 gives 100 bytes,
  // and whole is false. An image of length 0 is whole with nothing stored.
  const int stored = static_cast<int>(std::min<std::size_t>(
      {present, static_cast<std::size_t>(length), static_cast<std::size_t>(capacity)}));
  std::copy_n(file.begin() + MEMORY_IMAGE_HEADER_BYTES, stored, destination);
  whole = stored == length;
  return stored;
}

int LoadMemoryImage(const std::string& name, std::uint8_t* destination, int capacity) {
  int stored = 0;
  RunStep([&] { return TryLoadMemoryImage(name, destination, capacity, stored); });
  return stored;
}

bool FileExists(const std::string& name) {
  std::string path;
  // A name on an unmapped drive simply doesn't exist here, though HostPath may still print its one
  // warning for that letter.
  return HostPath(name, path) == 0 && HostFileExists(path);
}

bool HostFileExists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

void IgnoreFileSizeLimitSignal() {
  // By default this signal ends the process; once it is ignored, the write fails with EFBIG and
  // takes the ordinary error path.
  std::signal(SIGXFSZ, SIG_IGN);
}

bool ReadHostFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& problem) {
  bytes.clear();
  // Not blocking at a FIFO that has no writer; only a regular file is read.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    problem = std::strerror(errno);
    return false;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    problem = S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "not a regular file";
    return false;
  }
  constexpr int CHUNK_BYTES = 65536;
  std::uint8_t chunk[CHUNK_BYTES];
  // Starts as a full chunk so that the loop is entered. A full chunk means more may follow, a
  // shorter one is the end: a file of exactly 65536 bytes takes a second read that gets 0.
  int got = CHUNK_BYTES;
  while (got == CHUNK_BYTES) {
    if (const int error = ReadAll(fd, chunk, CHUNK_BYTES, got)) {
      problem = std::strerror(error);
      close(fd);
      // Chunks already collected are dropped, so a failure never hands over part of a file.
      bytes.clear();
      return false;
    }
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  close(fd);
  return true;
}

void ChangeDirectory(const std::string& path) {
  RunStep([&]() -> int {
    std::string hostPath;
    if (const int e = HostPath(path, hostPath)) return e;
    // This moves the whole process, so later names without a drive, which HostPath resolves from
    // ".", are found in the new directory. Whatever chdir reports, the error is that of a path not
    // found.
    return chdir(hostPath.c_str()) == 0 ? 0 : ERR_PATH_NOT_FOUND;
  });
}

void EndProgram() {
  // Files are closed and the print job is ended before the throw, as nothing after it in this
  // function would run.
  CloseAllFiles();
  EndPrinterJob();
  throw ProgramEnd{"end program"};
}

void RunShell(const std::string& command) {
  RunStep([&]() -> int {
    if (const int fault = TakeFault("shell")) return fault;
    host->Log("shell");
    return host->RunShell(command);
  });
}

std::string DefaultDataDirectory() {
  char exe[4096];
  // readlink adds no terminating zero, so one byte of the buffer is held back for it.
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n > 0) {
    exe[n] = '\0';
    std::string dir(exe);
    // Cuts off the program's name: /opt/bin/sorvane becomes /opt/bin, and the candidates are
    // /opt/bin/data and /opt/bin/../share/sorvane.
    dir.resize(dir.rfind('/'));
    // The build tree keeps data/ beside the program; an installed tree keeps ../share/sorvane.
    for (const std::string& candidate : {dir + "/data", dir + "/../share/sorvane"}) {
      struct stat st;
      // A candidate counts only if it holds a directory SV3, so an unrelated data directory beside
      // the program isn't taken.
      if (stat((candidate + "/SV3").c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return candidate;
    }
  }
  // The directory fixed at build time serves when the link can't be read or neither candidate
  // fits; it isn't checked here.
  return SORVANE_INSTALL_DATA_DIR;
}
