#pragma once
// The error numbers of failed host calls, shared by the platform's file code.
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
// Why a file could not be written, in words that follow its name ("the disk is full").
std::string WriteProblem(int number);
