#include "platform/replace_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <set>

#include "machine/errors.h"
#include "platform/host_errors.h"

namespace {

struct Placement {
  std::string target;  // where the file really goes
  std::string temp;    // the complete new file, until it is renamed
  std::string backup;  // a second name of the old file while the others are renamed
  bool existed = false;
};

std::string DirectoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Where the file goes and the permissions it gets; 0 or an error number.
int Resolve(const NewFile& file, std::string& target, mode_t& mode) {
  target = file.path;
  const mode_t mask = umask(0);
  umask(mask);
  mode = 0666 & ~mask;
  struct stat old;
  const int found = file.replaceLink ? lstat(target.c_str(), &old) : stat(target.c_str(), &old);
  if (found != 0 || S_ISLNK(old.st_mode)) return 0;
  // Only a regular file is replaced: never a directory, a FIFO or a device (not even through a
  // link to one).
  if (!S_ISREG(old.st_mode) || access(target.c_str(), W_OK) != 0) return ERR_PATH_ACCESS;
  if (!file.replaceLink) {
    if (char* real = realpath(target.c_str(), nullptr)) {
      target = real;
      std::free(real);
    }
  }
  mode = old.st_mode & 07777;
  return 0;
}

int WriteTemporary(const NewFile& file, Placement& place) {
  mode_t mode = 0;
  if (const int e = Resolve(file, place.target, mode)) return e;
  std::string temp = place.target + ".sorvane-XXXXXX";
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return OpenErrorNumber(errno, place.target);
  place.temp = temp;
  fchmod(fd, mode);
  int e = WriteAll(fd, file.bytes.data(), file.bytes.size());
  if (!e && fsync(fd) != 0) e = HostErrorNumber(errno);
  if (close(fd) != 0 && !e) e = HostErrorNumber(errno);
  return e;
}

// A hard link to the old file, so that it can be put back if a later rename fails.
void KeepOld(Placement& place) {
  struct stat st;
  place.existed = lstat(place.target.c_str(), &st) == 0;
  if (!place.existed) return;
  std::string backup = place.target + ".sorvane-old-XXXXXX";
  const int fd = mkostemp(backup.data(), O_CLOEXEC);
  if (fd < 0) return;
  close(fd);
  unlink(backup.c_str());
  if (link(place.target.c_str(), backup.c_str()) == 0) place.backup = backup;
}

void SyncDirectory(const std::string& directory) {
  const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
}

}  // namespace

int ReplaceFiles(std::span<const NewFile> files) {
  std::vector<Placement> places(files.size());
  int e = 0;
  for (std::size_t i = 0; i < files.size() && !e; ++i) e = WriteTemporary(files[i], places[i]);
  if (!e)
    for (std::size_t i = 0; i + 1 < places.size(); ++i) KeepOld(places[i]);
  std::size_t renamed = 0;
  while (!e && renamed < places.size()) {
    const Placement& place = places[renamed];
    if (rename(place.temp.c_str(), place.target.c_str()) == 0)
      ++renamed;
    else
      e = HostErrorNumber(errno);
  }
  for (std::size_t i = 0; i < places.size(); ++i) {
    Placement& place = places[i];
    if (e && i < renamed) {
      // Put the old file back, or take the new one away where there was none.
      if (!place.backup.empty())
        rename(place.backup.c_str(), place.target.c_str());
      else if (!place.existed)
        unlink(place.target.c_str());
    } else if (e && !place.temp.empty()) {
      unlink(place.temp.c_str());
    }
    if (!place.backup.empty()) unlink(place.backup.c_str());
  }
  if (!e) {
    std::set<std::string> directories;
    for (const Placement& place : places) directories.insert(DirectoryOf(place.target));
    for (const std::string& directory : directories) SyncDirectory(directory);
  }
  return e;
}
