#pragma once
// Files by their host paths, and the questions about files that report nothing to the error
// handler.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Whether the directory has an entry of that host path (a symbolic link counts, wherever it
// points). Nothing is reported to the error handler.
bool HostFileExists(const std::string& path);
// Says on standard error, and in the event log as "missing PATH", that the file of that DOS name
// is not there, naming the host path it was looked for at. what says what the file is
// ("drawing").
void NoteMissingFile(const std::string& what, const std::string& name);

// The name of an entry of the directory that equals name whatever its case (name itself when
// there is such an entry or none at all; "" stands for the root).
std::string NameWhateverCase(const std::string& directory, const std::string& name);
// Whether the two host paths name one file, after links; false when either is missing.
bool SameFile(const std::string& a, const std::string& b);

// A write past the file size limit then fails (as a full disk) instead of ending the program.
void IgnoreFileSizeLimitSignal();

// A whole regular file by its host path; false with the reason in problem.
bool ReadHostFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& problem);
// All of standard input; false with the reason in problem.
bool ReadStandardInput(std::vector<std::uint8_t>& bytes, std::string& problem);
// Writes the bytes to standard output; returns 0 or an error number.
int WriteStandardOutput(std::span<const std::uint8_t> bytes);
// A new empty directory of the program's own in the system's temporary directory ($TMPDIR or
// /tmp); "" with the reason in problem when none can be made.
std::string MakeTemporaryDirectory(std::string& problem);
