#pragma once
// Files by number (1..255): the table of open files, their fixed-length records and the
// printer's data channel. Failures go to the error mechanism.
#include <array>
#include <cstdint>
#include <span>
#include <string>

enum FileMode { MODE_INPUT, MODE_OUTPUT, MODE_BINARY };

constexpr int MAX_FILE_NUMBER = 255;
constexpr int RECORD_BYTES = 8;

using Record = std::array<std::uint8_t, RECORD_BYTES>;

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
