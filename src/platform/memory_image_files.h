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
// The memory-image file and a companion holding one record, written as one: both are complete
// under temporary names before either is renamed into place, the memory image last. A failure
// (the fault "open" for the companion, "save" for the image) leaves both old files as they
// were. fixedNames: the program's own names, whose symbolic links are replaced, not followed.
// Returns true when both are in place.
bool SaveMemoryImagePair(const std::string& name, const std::uint8_t* source, int length,
                         const std::string& recordName, const Record& record, bool fixedNames);
// Reads the header and then L bytes into destination, never more than capacity bytes. A file
// shorter than 7 + L, or an L larger than capacity, is error 54 after what fits was stored.
// Returns how many bytes were stored.
int LoadMemoryImage(const std::string& name, std::uint8_t* destination, int capacity);
