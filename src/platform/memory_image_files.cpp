/*
 * Saves and loads memory images, a short header followed by raw bytes. Saving builds the companion
 * record and the image completely in memory and hands both to ReplaceFiles in one call; loading
 * reads the header first and lets its length word, limited by the caller's capacity, decide how
 * much follows. The Try functions return an error number, 0 for success, and the public functions
 * run them through RunStep.
 */
#include "platform/memory_image_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

#include "machine/errors.h"
#include "machine/faults.h"
#include "machine/screen.h"
#include "platform/drives.h"
#include "platform/host_errors.h"
#include "platform/replace_files.h"

std::vector<std::uint8_t> MemoryImageBytes(const std::uint8_t* source, int length) {
  // The screen is recognised by its address alone, so a copy of its bytes is saved with segment 0.
  const int segment = source == screenBitmap ? SCREEN_SEGMENT : 0;
  // Words are stored low byte first: a length of 16,384 (0x4000) becomes 0x00, 0x40. The length
  // word has 16 bits, so length must not exceed 65,535.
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
// renamed into place last.
int TrySaveMemoryImagePair(const std::string& name, const std::uint8_t* source, int length,
                           const std::string& recordName, const Record& record, bool fixedNames) {
  // The two fault checks stand in the order of the files, companion before image, and both come
  // before ReplaceFiles, so an injected fault returns before the files are handed over.
  if (const int fault = TakeFault(OpenFaultService())) return fault;
  NewFile companion{"", std::vector<std::uint8_t>(record.begin(), record.end()), fixedNames};
  if (const int e = HostPath(recordName, companion.path)) return e;
  if (const int fault = TakeFault("save")) return fault;
  NewFile image{"", MemoryImageBytes(source, length), fixedNames};
  if (const int e = HostPath(name, image.path)) return e;
  // The order of this array matters: the image must stay last, so that it is renamed after its
  // companion.
  const NewFile files[] = {std::move(companion), std::move(image)};
  return ReplaceFiles(files);
}

int TryLoadMemoryImage(const std::string& name, std::uint8_t* destination, int capacity,
                       int& stored) {
  stored = 0;
  if (const int fault = TakeFault("load")) return fault;
  std::string path;
  if (const int e = HostPath(name, path)) return e;
  const int fd = OpenRegularFile(path, O_RDONLY);
  // OpenRegularFile returns the error number negated; this restores its sign.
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
    // With a length of 100 and a capacity of 80, 80 bytes are stored and the result is still
    // ERR_BAD_FILE_MODE.
    const int wanted = length < capacity ? length : capacity;
    if (const int error = ReadAll(fd, destination, wanted, stored)) {
      // After a failed read the count is 0, though destination may already have been partly
      // overwritten.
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
                         const std::string& recordName, const Record& record, bool fixedNames) {
  return RunStep(
      [&] { return TrySaveMemoryImagePair(name, source, length, recordName, record, fixedNames); });
}

int LoadMemoryImage(const std::string& name, std::uint8_t* destination, int capacity) {
  // The step fills this in by reference, so the count of a file that was too short or too long
  // reaches the caller despite the error.
  int stored = 0;
  RunStep([&] { return TryLoadMemoryImage(name, destination, capacity, stored); });
  return stored;
}
