#pragma once
// Files by number (1..255), memory-image files, fixed-length records, and the drive mapping of
// DOS names such as C:\SV3\WIRE.GLY onto host directories. Failures go to the error mechanism.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

enum FileMode { MODE_INPUT, MODE_OUTPUT, MODE_BINARY };

constexpr int MAX_FILE_NUMBER = 255;
constexpr int RECORD_BYTES = 8;
constexpr std::uint8_t MEMORY_IMAGE_MARKER = 0xFD;

using Record = std::array<std::uint8_t, RECORD_BYTES>;

// Drives A..H map to host directories; a name without a drive is relative to the current
// directory. Returns false for a letter outside A..H.
bool MapDrive(char letter, const std::string& directory);
bool DriveMapped(char letter);
// The host path of a DOS name (backslashes separate directories; existing files are found
// whatever the case of their names). Returns 0 or an error number (76 for an unmapped drive).
int HostPath(const std::string& dosName, std::string& hostPath);

int FreeFileNumber();
// Only regular files are opened by name: a FIFO, a device or a directory is error 75. The one
// name "LPT1:BIN" (in any case) opens the printer's data channel; any other name is a file.
void OpenFile(const std::string& name, int number, FileMode mode);
void CloseFile(int number);
void CloseAllFiles();
void ReadRecord(int number, int k, Record& record);
std::int32_t FileLength(int number);
// Reads up to count bytes from the current position; returns how many were read (fewer at the
// end of the file, which is no failure).
int ReadBytes(int number, std::uint8_t* destination, int count);
// The line width 255 of the printer data channel: no line break is ever added, on any channel, so
// there is nothing to record. A number not open is error 52.
void SetLineWidth(int number);
void WriteBytes(int number, std::span<const std::uint8_t> bytes);
void WriteLineEnd(int number);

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

// Whether the directory has an entry of that name (a symbolic link counts, wherever it points).
// Nothing is reported to the error handler.
bool FileExists(const std::string& name);
// The same for a host path.
bool HostFileExists(const std::string& path);

// A write past the file size limit then fails (as a full disk) instead of ending the program.
void IgnoreFileSizeLimitSignal();

// A whole regular file by its host path; false with the reason in problem.
bool ReadHostFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& problem);

void ChangeDirectory(const std::string& path);
// Closes all files and ends the program (throws ProgramEnd).
[[noreturn]] void EndProgram();
// Runs the command with the system's command interpreter; the empty command is interactive.
void RunShell(const std::string& command);

// The directory that holds SV3/WIRE.GLY, SV3/BOLD.GLY and the documents: data/ beside the
// program when it runs from the build tree, else the installed share directory.
std::string DefaultDataDirectory();
