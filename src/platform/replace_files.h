#pragma once
// Files replaced as one. Each new file is written under a temporary name beside its target and
// made durable; only when every one is complete are they renamed into place, in the order
// given, so that the last one is the last to appear. A failure leaves no temporary file and
// every target as it was.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct NewFile {
  std::string path;  // the host path of the target
  std::vector<std::uint8_t> bytes;
  // A symbolic link at path is replaced itself (the program's fixed names, in a directory that
  // may be shared); otherwise an existing file is replaced where it really lies and keeps its
  // permissions.
  bool replaceLink = false;
};

// Returns 0 or an error number: 75 for a target that is not a regular file or may not be
// written.
int ReplaceFiles(std::span<const NewFile> files);
