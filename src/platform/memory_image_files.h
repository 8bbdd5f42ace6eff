#pragma once
// Memory-image files: a 7-byte header and the bytes of the screen bitmap or of a block image,
// saved with the one-record companion that says which. Failures go to the error mechanism.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/numbered_files.h"

constexpr std::uint8_t MEMORY_IMAGE_MARKER = 0xFD;
constexpr int MEMORY_IMAGE_HEADER_BYTES = 7;

// The bytes of a memory-image file: the 7-byte header (0xFD, segment, offset, length) and length
// bytes of source; the screen bitmap is recorded as segment 0xA000, offset 0, anything else as 0,
// 0.
std::vector<std::uint8_t> MemoryImageBytes(const std::uint8_t* source, int length);
// The length word of a memory-image header: how many bytes of image follow it.
int MemoryImageLength(std::span<const std::uint8_t, MEMORY_IMAGE_HEADER_BYTES> header);
// How a pair is saved: over the old pair, which is kept as the backup pair NAME.DRW~ and
// NAME.K~ (replacing the one before), or only under a name of which neither file exists.
enum class PairSaving { KEEPING_BACKUP, ONLY_NEW };
constexpr const char* BACKUP_SUFFIX = "~";
// The memory-image file and a companion holding one record, written as one set (see
// ReplaceFiles), the memory image last: a program killed at any moment leaves the old pair with
// its old backup, or the new pair with the old one as its backup. A failure (the fault "open"
// for the companion, "save" for the image; 58 in ONLY_NEW for a name that is taken, before any
// fault) leaves the old files as they were. fixedNames: the program's own names, whose symbolic
// links are replaced, not followed. Returns true when both are in place.
bool SaveMemoryImagePair(const std::string& name, const std::uint8_t* source, int length,
                         const std::string& recordName, const Record& record, bool fixedNames,
                         PairSaving how);

// A drawing file and its companion as the last save of the pair left them, read at one instant.
struct DrawingPairFiles {
  std::vector<std::uint8_t> drawing;  // the whole file (more than a memory image can be: longer)
  bool hasCompanion = false;
  Record record{};  // record 1 of the companion; bytes beyond its end read as 0
};
// The existence test of retrieve and the open of its companion, for the pair at once: the
// drawing file must exist (53, or 76 without its directory; the fault "open"), and a companion
// that exists is one more open ("open"). Failures go to the error mechanism; false when the pair
// could not be read.
bool ReadDrawingPair(const std::string& drawingName, const std::string& companionName,
                     DrawingPairFiles& pair);
// The memory image of a drawing file read whole: after the 7-byte header, L bytes (L from the
// header) into destination, never more than capacity. The fault "load" goes to the error
// mechanism. Returns how many bytes were stored; whole says whether they are all L bytes. A
// damaged file (shorter than its header says) is no failure of the service: it is not whole.
int TakeMemoryImage(std::span<const std::uint8_t> file, std::uint8_t* destination, int capacity,
                    bool& whole);
// Reads the header and then L bytes into destination, never more than capacity bytes. A file
// shorter than 7 + L, or an L larger than capacity, is error 54 after what fits was stored.
// Returns how many bytes were stored.
int LoadMemoryImage(const std::string& name, std::uint8_t* destination, int capacity);
