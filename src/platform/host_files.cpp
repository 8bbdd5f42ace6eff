/*
 * Answers questions about host paths and moves whole files and the standard streams through
 * memory. Both readers end in ReadToEnd, which gathers chunks from ReadAll; ReadHostFile first
 * makes sure that the descriptor is a regular file, while standard input may be of any kind.
 * Failed reads, and a failed making of a directory, are told as text in problem, whereas writing
 * to standard output gives an error number.
 */
#include "platform/host_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "machine/host.h"
#include "platform/drives.h"
#include "platform/host_errors.h"

bool HostFileExists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

std::string NameWhateverCase(const std::string& directory, const std::string& name) {
  struct stat st;
  const std::string exact = directory + "/" + name;
  // An exact match wins over entries that differ only in case, and spares the scan of the
  // directory.
  if (lstat(exact.c_str(), &st) == 0) return name;
  DIR* d = opendir(directory.empty() ? "/" : directory.c_str());
  if (!d) return name;
  std::string found = name;
  while (const dirent* e = readdir(d)) {
    // The first match in readdir order is taken, so among several entries differing only in case
    // the choice is up to the file system.
    if (strcasecmp(e->d_name, name.c_str()) == 0) {
      found = e->d_name;
      break;
    }
  }
  closedir(d);
  return found;
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat first, second;
  // An inode number is unique only within its device, so both must agree.
  return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

void NoteMissingFile(const std::string& what, const std::string& name) {
  std::string path;
  if (HostPath(name, path) != 0) return;  // an unmapped drive is said by HostPath
  std::error_code error;
  // The path is made absolute and its "." and ".." parts are folded as text, without consulting
  // the disk, so this works for a file that is missing. If it fails, the path is shown as HostPath
  // gave it.
  const std::filesystem::path absolute = std::filesystem::absolute(path, error).lexically_normal();
  const std::string shown = error ? path : absolute.string();
  if (shown == name)
    std::fprintf(stderr, "sorvane: %s %s not found, in any case\n", what.c_str(), name.c_str());
  else
    std::fprintf(stderr, "sorvane: %s %s not found: looked for %s in any case\n", what.c_str(),
                 name.c_str(), shown.c_str());
  host->Log("missing " + shown);
}

namespace {

// Everything from fd up to its end; false, with nothing kept and the reason in problem, when a
// read fails.
bool ReadToEnd(int fd, std::vector<std::uint8_t>& bytes, std::string& problem) {
  bytes.clear();
  constexpr int CHUNK_BYTES = 65536;
  std::uint8_t chunk[CHUNK_BYTES];
  int got = CHUNK_BYTES;
  // A full chunk means there may be more, a short one that the end was reached. 100,000 bytes take
  // rounds of 65,536 and 34,464; exactly 65,536 take a second round that gets 0.
  while (got == CHUNK_BYTES) {
    if (const int error = ReadAll(fd, chunk, CHUNK_BYTES, got)) {
      problem = std::strerror(error);
      bytes.clear();
      return false;
    }
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  return true;
}

}  // namespace

void IgnoreFileSizeLimitSignal() {
  // With the signal ignored, write fails with EFBIG, which HostErrorNumber turns into
  // ERR_DISK_FULL.
  std::signal(SIGXFSZ, SIG_IGN);
}

bool ReadHostFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& problem) {
  bytes.clear();
  // Not blocking at a FIFO that has no writer; only a regular file is read.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    problem = std::strerror(errno);
    return false;
  }
  // Zeroed because st_mode is also looked at below when fstat has failed and filled nothing in.
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    // Opening a directory for reading succeeds, so errno holds no reason here and the text is
    // chosen from the file type.
    problem = S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "not a regular file";
    return false;
  }
  const bool read = ReadToEnd(fd, bytes, problem);
  close(fd);
  return read;
}

bool ReadStandardInput(std::vector<std::uint8_t>& bytes, std::string& problem) {
  return ReadToEnd(STDIN_FILENO, bytes, problem);
}

int WriteStandardOutput(std::span<const std::uint8_t> bytes) {
  return WriteAll(STDOUT_FILENO, bytes.data(), bytes.size());
}

std::string MakeTemporaryDirectory(std::string& problem) {
  const char* tmp = std::getenv("TMPDIR");
  std::string name = std::string(tmp && *tmp ? tmp : "/tmp") + "/sorvane-XXXXXX";
  // mkdtemp overwrites the six X characters in place, so name holds the real directory afterwards.
  if (!mkdtemp(name.data())) {
    problem = std::strerror(errno);
    return "";
  }
  return name;
}
