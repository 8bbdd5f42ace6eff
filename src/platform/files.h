#pragma once
// Files by number (1..255), memory-image files, fixed-length records, and the drive mapping of
// DOS names such as C:\SV3\WIRE.GLY onto host directories. Failures go to the error mechanism.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

enum FileMode { MODE_INPUT, MODE_OUTPUT, MODE_RANDOM, MODE_BINARY };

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
void OpenFile(const std::string& name, int number, FileMode mode, int recordLength = 0);
void CloseFile(int number);
void CloseAllFiles();
bool FileOpen(int number);
void ReadRecord(int number, int k, Record& record);
void WriteRecord(int number, int k, const Record& record);
std::int32_t FileLength(int number);
// Reads up to count bytes from the current position; returns how many were read (fewer at the
// end of the file, which is no failure).
int ReadBytes(int number, std::uint8_t* destination, int count);
void DeleteFile(const std::string& name);
void SetLineWidth(int number, int width);
void WriteBytes(int number, std::span<const std::uint8_t> bytes);
void WriteLineEnd(int number);

constexpr int MEMORY_IMAGE_HEADER_BYTES = 7;
// The bytes of a memory-image file: the 7-byte header (0xFD, segment, offset, length) and length
// bytes of source; the screen bitmap is recorded as segment 0xA000, offset 0, anything else as 0,
// 0.
std::vector<std::uint8_t> MemoryImageBytes(const std::uint8_t* source, int length);
// The length word of a memory-image header: how many bytes of image follow it.
int MemoryImageLength(std::span<const std::uint8_t, MEMORY_IMAGE_HEADER_BYTES> header);
// Writes the 7-byte header (0xFD, segment, offset, length) and length bytes of source. The
// screen bitmap is recorded as segment 0xA000, offset 0. The file is written under a temporary
// name and renamed over the old one only when complete, so a failed save keeps the old file.
void SaveMemoryImage(const std::string& name, const std::uint8_t* source, int length);
// How a pair is saved: over the old pair, which is kept as the backup pair NAME.DRW~ and
// NAME.K~ (replacing the one before), or only under a name of which neither file exists.
enum class PairSaving { KEEPING_BACKUP, ONLY_NEW };
constexpr const char* BACKUP_SUFFIX = "~";
// The memory-image file and a companion holding one record, written as one set (see
// ReplaceFiles): a program killed at any moment leaves the old pair with its old backup, or the
// new pair with the old one as its backup. A failure (the fault "open" for the companion, "save"
// for the image; 58 in ONLY_NEW for a name that is taken) leaves the old files as they were.
// fixedNames: the program's own names, whose symbolic links are replaced, not followed. Returns
// true when both are in place.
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
