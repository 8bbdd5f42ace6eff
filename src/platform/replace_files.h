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

// A new file written a piece at a time under its temporary name, for files too large to be
// held: put in place by PlaceFiles with the other files of its set, as ReplaceFiles does. One
// that is never placed takes its temporary file away with it.
class StagedFile {
 public:
  StagedFile() = default;
  StagedFile(StagedFile&& other) noexcept;
  StagedFile& operator=(StagedFile&& other) noexcept;
  ~StagedFile();

  // Makes the temporary file of the target (see NewFile); 0 or an error number as ReplaceFiles.
  int Start(const std::string& path, bool replaceLink = false);
  // Adds bytes at the end; 0 or an error number. After a failure nothing more is written and
  // PlaceFiles refuses the set.
  int Write(std::span<const std::uint8_t> bytes);
  // Adds the first length bytes of the open file fd.
  int CopyFrom(int fd, std::uint64_t length);
  // Makes what was written durable and closes the file (PlaceFiles does it too): for a set of
  // many files, which are then not all open at once. 0 or the first error.
  int Finish();
  // A new descriptor that reads the file as written so far, before it is placed; it reads the
  // placed file afterwards. -1 when it cannot be had.
  int OpenToRead() const;

 private:
  friend int PlaceFiles(std::span<StagedFile> files);
  void Discard();
  std::string target_;  // where the file really goes
  std::string temp_;    // the new file until it is placed
  int fd_ = -1;
  int error_ = 0;  // the first failure
};

// Puts the started files in place as one, as ReplaceFiles does; 0 or the first error of the
// set. Afterwards none of them has a temporary file, placed or not.
int PlaceFiles(std::span<StagedFile> files);
