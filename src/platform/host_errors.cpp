/*
 * Turns errno values into the program's error numbers and carries out descriptor reads and writes
 * that survive interrupted and partial calls. Failures come back in three forms: WriteAll returns
 * an error number, OpenRegularFile a negated one, and ReadAll a raw errno that its caller still
 * has to pass through HostErrorNumber. A failed open goes through OpenErrorNumber, which looks at
 * the file system again when the errno was ENOENT.
 */
#include "platform/host_errors.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "machine/errors.h"

// The error number of a failed host call.
int HostErrorNumber(int error) {
  switch (error) {
    case ENOENT:
      return ERR_FILE_NOT_FOUND;
    case ENOTDIR:
      return ERR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EBUSY:
    case ETXTBSY:
    case EEXIST:
    case EMFILE:
    case ENFILE:
    case ELOOP:
      return ERR_PATH_ACCESS;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return ERR_DISK_FULL;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
      return ERR_BAD_FILE_NAME;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
      return ERR_DISK_NOT_READY;
    case EIO:
    default:
      return ERR_DEVICE_IO;
  }
}

namespace {

// A missing file in a directory that does not exist is "path not found".
int MissingFileNumber(const std::string& path) {
  const auto slash = path.rfind('/');
  // Without a slash, or with only a leading one, the parent is the current directory or the root,
  // so there is no directory to look for. For "/a/b" the slash is at 2 and "/a" is checked.
  if (slash == std::string::npos || slash == 0) return ERR_FILE_NOT_FOUND;
  struct stat st;
  const std::string dir = path.substr(0, slash);
  if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return ERR_PATH_NOT_FOUND;
  return ERR_FILE_NOT_FOUND;
}

}  // namespace

int OpenErrorNumber(int error, const std::string& path) {
  return error == ENOENT ? MissingFileNumber(path) : HostErrorNumber(error);
}

int WriteAll(int fd, const std::uint8_t* data, std::size_t count) {
  while (count > 0) {
    const ssize_t n = write(fd, data, count);
    if (n < 0) {
      if (errno == EINTR) continue;
      return HostErrorNumber(errno);
    }
    // A write may take fewer bytes than asked: with count 10 and n 4, the next round writes the
    // remaining 6 from data + 4.
    data += n;
    count -= static_cast<std::size_t>(n);
  }
  return 0;
}

int OpenRegularFile(const std::string& path, int flags) {
  struct stat st;
  // A failed stat is let through, so that open can create the file if flags ask for it, or supply
  // the errno.
  if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return -ERR_PATH_ACCESS;
  // Should the name change in between, O_NONBLOCK keeps the open of a FIFO from waiting.
  const int fd = open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) return -OpenErrorNumber(errno, path);
  // This check is on the file actually opened, which may differ from the one the name led to
  // above.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return -ERR_PATH_ACCESS;
  }
  // The flag was only for the open; later calls on the descriptor get the ordinary blocking mode.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

int ReadAll(int fd, std::uint8_t* into, int count, int& got) {
  got = 0;
  while (got < count) {
    const ssize_t n = read(fd, into + got, static_cast<std::size_t>(count - got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) break;
    got += static_cast<int>(n);
  }
  return 0;
}
