#pragma once
// Runs the program in this process through the headless host, again and again, for the fuzz
// targets: every run starts from the drive prompt with the program's globals as at its start,
// in a scratch directory of its own, with drive C a copy of the data directory and the printer
// bytes going to /dev/null.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "platform/script_host.h"

// The scratch directory the runs work in; made, and made current, at the first call.
const std::filesystem::path& FuzzDirectory();
// The directory that drive C stands for: a copy of the data directory, so that no run can
// change the data of the build.
const std::filesystem::path& FuzzDrive();

// The keys of a key script that the target itself writes (not fuzzed).
std::vector<ScriptKey> ScriptKeys(const std::string& script);
// Characters typed as a string.
void AppendTyped(std::vector<ScriptKey>& keys, const std::string& text);

// Writes bytes to a file of the scratch directory.
void WriteFuzzFile(const std::string& name, std::span<const std::uint8_t> bytes);

// One run of the program with the keys; the scratch directory is emptied first (files named
// in keep are kept). Returns the reason of the end.
std::string RunFuzzKeys(std::vector<ScriptKey> keys, const std::vector<std::string>& keep = {});
