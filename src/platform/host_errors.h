#pragma once
// What the platform's file code shares: the error numbers of failed host calls, and whole
// writes, reads and opens of regular files by descriptor.
#include <cstddef>
#include <cstdint>
#include <string>

// The error number of a failed host call (an errno value).
int HostErrorNumber(int error);
// As HostErrorNumber, except that a missing file in a directory that does not exist is "path
// not found".
int OpenErrorNumber(int error, const std::string& path);
// Writes all count bytes; returns 0 or an error number.
int WriteAll(int fd, const std::uint8_t* data, std::size_t count);
// Opens a regular file, and only that: a FIFO, a device or a directory is refused at once
// (error 75) without being opened in a way that could wait or act on a device. Returns the
// descriptor or, negated, the error number.
int OpenRegularFile(const std::string& path, int flags);
// Reads until count bytes are in or the file ends; got says how many came. Returns 0, or the
// errno of a failed read (got then counts what came before it).
int ReadAll(int fd, std::uint8_t* into, int count, int& got);
