#include "platform/memory_image_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "machine/errors.h"
#include "machine/faults.h"
#include "machine/screen.h"
#include "platform/drives.h"
#include "platform/host_errors.h"
#include "platform/host_files.h"
#include "platform/replace_files.h"

std::vector<std::uint8_t> MemoryImageBytes(const std::uint8_t* source, int length) {
  const int segment = source == screenBitmap ? SCREEN_SEGMENT : 0;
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

// One attempt at writing a memory-image file and its one-record companion; the memory image is
// renamed into place last. A pair saved over an old pair keeps the old one as NAME.DRW~ and
// NAME.K~ (beside the files, in their case).
int TrySaveMemoryImagePair(const std::string& name, const std::uint8_t* source, int length,
                           const std::string& recordName, const Record& record, bool fixedNames,
                           PairSaving how) {
  NewFile files[] = {{"", std::vector<std::uint8_t>(record.begin(), record.end()), fixedNames},
                     {"", MemoryImageBytes(source, length), fixedNames}};
  if (const int e = HostPath(recordName, files[0].path)) return e;
  if (const int e = HostPath(name, files[1].path)) return e;
  if (how == PairSaving::ONLY_NEW) {
    for (const NewFile& file : files)
      if (HostFileExists(file.path)) return ERR_FILE_ALREADY_EXISTS;
  }
  if (const int fault = TakeFault(OpenFaultService())) return fault;
  if (const int fault = TakeFault("save")) return fault;
  if (how == PairSaving::ONLY_NEW) return ReplaceFiles(files, Replacing::ONLY_NEW);
  const std::string backups[] = {files[0].path + BACKUP_SUFFIX, files[1].path + BACKUP_SUFFIX};
  return ReplaceFiles(files, Replacing::ANY, backups);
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
  if (const int headerError = ReadAll(fd, header, MEMORY_IMAGE_HEADER_BYTES, got)) {
    e = HostErrorNumber(headerError);
  } else if (got < MEMORY_IMAGE_HEADER_BYTES) {
    e = ERR_BAD_FILE_MODE;
  } else {
    const int length = MemoryImageLength(header);
    const int wanted = length < capacity ? length : capacity;
    if (const int error = ReadAll(fd, destination, wanted, stored)) {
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

bool SaveMemoryImagePair(const std::string& name, const std::uint8_t* source, int length,
                         const std::string& recordName, const Record& record, bool fixedNames,
                         PairSaving how) {
  return RunStep([&] {
    return TrySaveMemoryImagePair(name, source, length, recordName, record, fixedNames, how);
  });
}

bool ReadDrawingPair(const std::string& drawingName, const std::string& companionName,
                     DrawingPairFiles& pair) {
  ReplacedFile files[2];
  const bool read = RunStep([&]() -> int {
    if (const int fault = TakeFault(OpenFaultService())) return fault;
    if (const int e = HostPath(companionName, files[0].path)) return e;
    if (const int e = HostPath(drawingName, files[1].path)) return e;
    if (const int e = ReadReplacedFiles(files, MEMORY_IMAGE_HEADER_BYTES + 0xFFFF)) return e;
    return files[1].found ? 0 : OpenErrorNumber(ENOENT, files[1].path);
  });
  if (!read) return false;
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
  if (!RunStep([] { return TakeFault("load"); })) return 0;
  if (file.size() < MEMORY_IMAGE_HEADER_BYTES) return 0;
  const int length = MemoryImageLength(file.first<MEMORY_IMAGE_HEADER_BYTES>());
  const std::size_t present = file.size() - MEMORY_IMAGE_HEADER_BYTES;
  const auto stored = static_cast<int>(
      std::min({present, static_cast<std::size_t>(length), static_cast<std::size_t>(capacity)}));
  std::copy_n(file.begin() + MEMORY_IMAGE_HEADER_BYTES, stored, destination);
  whole = stored == length;
  return stored;
}

int LoadMemoryImage(const std::string& name, std::uint8_t* destination, int capacity) {
  int stored = 0;
  RunStep([&] { return TryLoadMemoryImage(name, destination, capacity, stored); });
  return stored;
}
