#include "platform/replace_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <set>
#include <utility>

#include "machine/errors.h"
#include "platform/host_errors.h"

namespace {

std::string DirectoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Where the file goes and the permissions it gets; 0 or an error number.
int Resolve(const std::string& path, bool replaceLink, std::string& target, mode_t& mode) {
  target = path;
  const mode_t mask = umask(0);
  umask(mask);
  mode = 0666 & ~mask;
  struct stat old;
  const int found = replaceLink ? lstat(target.c_str(), &old) : stat(target.c_str(), &old);
  if (found != 0 || S_ISLNK(old.st_mode)) return 0;
  // Only a regular file is replaced: never a directory, a FIFO or a device (not even through a
  // link to one).
  if (!S_ISREG(old.st_mode) || access(target.c_str(), W_OK) != 0) return ERR_PATH_ACCESS;
  if (!replaceLink) {
    if (char* real = realpath(target.c_str(), nullptr)) {
      target = real;
      std::free(real);
    }
  }
  mode = old.st_mode & 07777;
  return 0;
}

// A hard link to the old file, so that it can be put back if a later rename fails; "" when
// there is none.
std::string KeepOld(const std::string& target, bool& existed) {
  struct stat st;
  existed = lstat(target.c_str(), &st) == 0;
  if (!existed) return "";
  std::string backup = target + ".sorvane-old-XXXXXX";
  const int fd = mkostemp(backup.data(), O_CLOEXEC);
  if (fd < 0) return "";
  close(fd);
  unlink(backup.c_str());
  return link(target.c_str(), backup.c_str()) == 0 ? backup : "";
}

void SyncDirectory(const std::string& directory) {
  const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
}

}  // namespace

StagedFile::StagedFile(StagedFile&& other) noexcept
    : target_(std::move(other.target_)),
      temp_(std::exchange(other.temp_, {})),
      fd_(std::exchange(other.fd_, -1)),
      error_(other.error_) {}

StagedFile& StagedFile::operator=(StagedFile&& other) noexcept {
  if (this != &other) {
    Discard();
    target_ = std::move(other.target_);
    temp_ = std::exchange(other.temp_, {});
    fd_ = std::exchange(other.fd_, -1);
    error_ = other.error_;
  }
  return *this;
}

StagedFile::~StagedFile() {
  Discard();
}

void StagedFile::Discard() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!temp_.empty()) unlink(temp_.c_str());
  temp_.clear();
}

int StagedFile::Start(const std::string& path, bool replaceLink) {
  Discard();
  mode_t mode = 0;
  error_ = Resolve(path, replaceLink, target_, mode);
  if (error_) return error_;
  std::string temp = target_ + ".sorvane-XXXXXX";
  fd_ = mkostemp(temp.data(), O_CLOEXEC);
  if (fd_ < 0) return error_ = OpenErrorNumber(errno, target_);
  temp_ = temp;
  fchmod(fd_, mode);
  return 0;
}

int StagedFile::Write(std::span<const std::uint8_t> bytes) {
  if (!error_ && fd_ < 0) error_ = ERR_BAD_FILE_NUMBER;
  if (!error_) error_ = WriteAll(fd_, bytes.data(), bytes.size());
  return error_;
}

int StagedFile::CopyFrom(int fd, std::uint64_t length) {
  // In the kernel where it can (no pass through this process), else through a buffer.
  loff_t from = 0;
  while (!error_ && static_cast<std::uint64_t>(from) < length) {
    const ssize_t n =
        copy_file_range(fd, &from, fd_, nullptr,
                        static_cast<std::size_t>(length - static_cast<std::uint64_t>(from)), 0);
    if (n > 0) continue;
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) return error_ = ERR_DEVICE_IO;  // the file is shorter than it was
    if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP)
      return error_ = HostErrorNumber(errno);
    break;
  }
  std::vector<std::uint8_t> chunk;
  while (!error_ && static_cast<std::uint64_t>(from) < length) {
    chunk.resize(std::size_t{1} << 20);
    const std::size_t want = static_cast<std::size_t>(
        std::min<std::uint64_t>(chunk.size(), length - static_cast<std::uint64_t>(from)));
    const ssize_t got = pread(fd, chunk.data(), want, from);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return error_ = got < 0 ? HostErrorNumber(errno) : ERR_DEVICE_IO;
    Write({chunk.data(), static_cast<std::size_t>(got)});
    from += got;
  }
  // The disk may take the copy while the rest is made.
  if (!error_) sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
  return error_;
}

int StagedFile::Finish() {
  if (fd_ < 0) {
    if (!error_ && temp_.empty()) error_ = ERR_BAD_FILE_NUMBER;  // never started
    return error_;
  }
  if (!error_ && fsync(fd_) != 0) error_ = HostErrorNumber(errno);
  if (close(fd_) != 0 && !error_) error_ = HostErrorNumber(errno);
  fd_ = -1;
  return error_;
}

int StagedFile::OpenToRead() const {
  return temp_.empty() ? -1 : open(temp_.c_str(), O_RDONLY | O_CLOEXEC);
}

int PlaceFiles(std::span<StagedFile> files) {
  int e = 0;
  for (StagedFile& file : files)
    if (const int f = file.Finish(); !e) e = f;
  struct Old {
    std::string backup;  // a second name of the old file while the others are renamed
    bool existed = false;
  };
  std::vector<Old> old(files.size());
  if (!e)
    for (std::size_t i = 0; i + 1 < files.size(); ++i)
      old[i].backup = KeepOld(files[i].target_, old[i].existed);
  std::size_t renamed = 0;
  while (!e && renamed < files.size()) {
    const StagedFile& file = files[renamed];
    if (rename(file.temp_.c_str(), file.target_.c_str()) == 0)
      ++renamed;
    else
      e = HostErrorNumber(errno);
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    StagedFile& file = files[i];
    if (e && i < renamed) {
      // Put the old file back, or take the new one away where there was none.
      if (!old[i].backup.empty())
        rename(old[i].backup.c_str(), file.target_.c_str());
      else if (!old[i].existed)
        unlink(file.target_.c_str());
    }
    if (i < renamed) file.temp_.clear();
    file.Discard();
    if (!old[i].backup.empty()) unlink(old[i].backup.c_str());
  }
  if (!e) {
    std::set<std::string> directories;
    for (const StagedFile& file : files) directories.insert(DirectoryOf(file.target_));
    for (const std::string& directory : directories) SyncDirectory(directory);
  }
  return e;
}

int ReplaceFiles(std::span<const NewFile> files) {
  std::vector<StagedFile> staged(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    int e = staged[i].Start(files[i].path, files[i].replaceLink);
    if (!e) e = staged[i].Write(files[i].bytes);
    if (e) return e;
  }
  return PlaceFiles(staged);
}
