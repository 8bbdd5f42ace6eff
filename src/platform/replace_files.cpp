#include "platform/replace_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <utility>

#include "machine/errors.h"
#include "platform/host_errors.h"

void (*replaceStepWatcher)(ReplaceStep step, const std::string& path,
                           const std::string& to) = nullptr;

namespace {

// Every file that a replace makes on its way has the name of a file of the set followed by
// this mark, so that the next replace of the set finds what an interrupted one left.
constexpr const char* TEMPORARY_MARK = ".sorvane-";
constexpr const char* JOURNAL_SUFFIX = ".sorvane-set";
constexpr const char* JOURNAL_MAGIC = "sorvane set 1";
constexpr std::size_t JOURNAL_LIMIT = 1 << 24;
constexpr std::size_t MAX_JOURNAL_MOVES = 1 << 16;  // the pages of a print are a set too

void Announce(ReplaceStep step, const std::string& path, const std::string& to = {}) {
  if (replaceStepWatcher) replaceStepWatcher(step, path, to);
}

std::string DirectoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The path from the root, so that a journal can be finished from any current directory.
std::string Absolute(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  char* cwd = getcwd(nullptr, 0);
  if (!cwd) return path;
  std::string absolute = std::string(cwd) + "/" + path;
  std::free(cwd);
  return absolute;
}

// The pattern of a new temporary name beside path, for mkostemp: it says which process made it.
std::string TemporaryPattern(const std::string& path) {
  return path + TEMPORARY_MARK + std::to_string(getpid()) + "-XXXXXX";
}

// Whether from is a name that a replace gives to a file on its way to to.
bool IsTemporaryOf(const std::string& from, const std::string& to) {
  const std::string prefix = NameOf(to) + TEMPORARY_MARK;
  return DirectoryOf(from) == DirectoryOf(to) && NameOf(from).size() > prefix.size() &&
         NameOf(from).compare(0, prefix.size(), prefix) == 0;
}

// A lock on a directory while the object lives; none where the file system has none.
class DirectoryLock {
 public:
  DirectoryLock(const std::string& directory, int operation)
      : fd_(open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ >= 0)
      while (flock(fd_, operation) != 0 && errno == EINTR) {
      }
  }
  ~DirectoryLock() {
    if (fd_ >= 0) close(fd_);
  }
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

 private:
  int fd_;
};

void SyncDirectory(const std::string& directory) {
  Announce(ReplaceStep::SYNC_DIRECTORY, directory);
  const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
}

void Remove(const std::string& path) {
  Announce(ReplaceStep::REMOVE, path);
  unlink(path.c_str());
}

// 0 or the errno of the failed rename.
int Rename(const std::string& from, const std::string& to) {
  Announce(ReplaceStep::RENAME, from, to);
  return rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// A rename that fails with EEXIST when to exists.
int RenameNew(const std::string& from, const std::string& to) {
  Announce(ReplaceStep::RENAME, from, to);
#ifdef RENAME_NOREPLACE
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
  // Where the file system cannot, a link fails as well when to exists.
  if (link(from.c_str(), to.c_str()) == 0) {
    unlink(from.c_str());
    return 0;
  }
  if (errno != EMLINK && errno != EPERM && errno != ENOSYS && errno != EOPNOTSUPP) return errno;
  // A file system without links either (the browser's, in one thread of one program): the name
  // is looked at, then taken, under the directory's turn.
  struct stat st;
  if (lstat(to.c_str(), &st) == 0) return EEXIST;
  return rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Reads a regular file, at most limit + 1 bytes of it. Returns 0 or an error number; a missing
// file is no error but not found.
int ReadRegularFile(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& bytes,
                    bool& found) {
  bytes.clear();
  found = false;
  // Not waiting at a FIFO: only a regular file is read.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? 0 : OpenErrorNumber(errno, path);
  struct stat st;
  int e = 0;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) e = ERR_PATH_ACCESS;
  found = e == 0;
  std::uint8_t chunk[1 << 14];
  while (!e && bytes.size() <= limit) {
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) e = HostErrorNumber(errno);
    if (n <= 0) break;
    bytes.insert(bytes.end(), chunk, chunk + std::min<std::size_t>(n, limit + 1 - bytes.size()));
  }
  close(fd);
  return e;
}

// Writes a complete, durable file under a new temporary name beside target; its name in
// temporary. 0 or an error number.
int WriteTemporary(const std::string& target, mode_t mode, std::span<const std::uint8_t> bytes,
                   std::string& temporary) {
  std::string name = TemporaryPattern(target);
  const int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return OpenErrorNumber(errno, target);
  temporary = name;
  fchmod(fd, mode);
  Announce(ReplaceStep::WRITE, temporary);
  int e = WriteAll(fd, bytes.data(), bytes.size());
  if (!e) {
    Announce(ReplaceStep::SYNC, temporary);
    if (fsync(fd) != 0) e = HostErrorNumber(errno);
  }
  if (close(fd) != 0 && !e) e = HostErrorNumber(errno);
  return e;
}

mode_t CreationMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Where the file goes and the permissions it gets; 0 or an error number.
int Resolve(const std::string& path, bool replaceLink, std::string& target, mode_t& mode) {
  target = path;
  mode = CreationMode();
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

// A file of a set being placed: its name as given (from the root), where it really goes, the
// new file on its way there, and where the file it replaces is kept.
struct Placement {
  std::string name;
  std::string target;
  std::string temp;
  std::string backup;  // from the root, or ""
  bool replaceLink = false;
};

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// One rename of a replace: from, a temporary file, becomes to; an empty from takes to away.
struct Move {
  std::string from;
  std::string to;
};

// What a replace still has to do once its journal is written: the backups, then the files of
// the set in their order.
struct Journal {
  bool onlyNew = false;
  std::vector<Move> backups;
  std::vector<Move> files;
};

std::vector<std::uint8_t> JournalBytes(const Journal& journal) {
  std::string text;
  const auto field = [&text](const std::string& value) {
    text += value;
    text += '\0';
  };
  field(JOURNAL_MAGIC);
  field(journal.onlyNew ? "only new" : "any");
  for (const std::vector<Move>* moves : {&journal.backups, &journal.files}) {
    field(std::to_string(moves->size()));
    for (const Move& move : *moves) {
      field(move.from);
      field(move.to);
    }
  }
  field("end");
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

// False for anything but a whole journal whose moves lead temporary files to their targets.
bool ParseJournal(const std::vector<std::uint8_t>& bytes, Journal& journal) {
  std::vector<std::string> fields(1);
  for (const std::uint8_t byte : bytes) {
    if (byte == 0)
      fields.emplace_back();
    else
      fields.back() += static_cast<char>(byte);
  }
  if (!fields.back().empty()) return false;  // cut short
  fields.pop_back();
  std::size_t at = 0;
  const auto next = [&](std::string& value) {
    if (at >= fields.size()) return false;
    value = fields[at++];
    return true;
  };
  std::string magic, how, end;
  if (!next(magic) || magic != JOURNAL_MAGIC || !next(how) || (how != "any" && how != "only new"))
    return false;
  journal.onlyNew = how == "only new";
  for (std::vector<Move>* moves : {&journal.backups, &journal.files}) {
    std::string count;
    std::size_t n = 0;
    if (!next(count) ||
        std::from_chars(count.data(), count.data() + count.size(), n).ptr !=
            count.data() + count.size() ||
        n > MAX_JOURNAL_MOVES)
      return false;
    moves->resize(n);
    for (Move& move : *moves) {
      if (!next(move.from) || !next(move.to) || move.to.empty()) return false;
      if (!move.from.empty() && !IsTemporaryOf(move.from, move.to)) return false;
      if (move.from.empty() && moves == &journal.files) return false;
    }
  }
  return next(end) && end == "end" && at == fields.size();
}

// The files made on the way to each target of the set, as a second name of an old file that is
// put back if a rename fails.
std::string KeepOld(const std::string& target) {
  if (!Exists(target)) return "";
  std::string kept = TemporaryPattern(target);
  const int fd = mkostemp(kept.data(), O_CLOEXEC);
  if (fd < 0) return "";
  close(fd);
  unlink(kept.c_str());
  return link(target.c_str(), kept.c_str()) == 0 ? kept : "";
}

// Does the moves of a journal; a move whose temporary file is gone was done before. Returns 0
// or the errno of the first move that fails, whose index is in failed.
int Perform(const Journal& journal, std::size_t& failed) {
  std::size_t index = 0;
  for (const std::vector<Move>* moves : {&journal.backups, &journal.files}) {
    for (const Move& move : *moves) {
      failed = index++;
      if (move.from.empty()) {
        if (Exists(move.to)) Remove(move.to);
        continue;
      }
      if (!Exists(move.from)) continue;
      const int e = journal.onlyNew ? RenameNew(move.from, move.to) : Rename(move.from, move.to);
      if (e) return e;
    }
  }
  return 0;
}

// Every directory that the moves of the journal changed.
void SyncDirectoriesOf(const Journal& journal) {
  std::set<std::string> directories;
  for (const std::vector<Move>* moves : {&journal.backups, &journal.files})
    for (const Move& move : *moves) directories.insert(DirectoryOf(move.to));
  for (const std::string& directory : directories) SyncDirectory(directory);
}

// The temporary files of the journal that were not renamed.
void RemoveTemporaries(const Journal& journal) {
  for (const std::vector<Move>* moves : {&journal.backups, &journal.files})
    for (const Move& move : *moves)
      if (!move.from.empty() && Exists(move.from)) Remove(move.from);
}

void EndJournal(const std::string& journalPath) {
  Remove(journalPath);
  SyncDirectory(DirectoryOf(journalPath));
}

// Whether every move of the journal leads to a file of the set or one of its backups.
bool JournalOfSet(const Journal& journal, std::span<const Placement> places) {
  std::set<std::string> ends;
  for (const Placement& place : places) {
    ends.insert(place.target);
    ends.insert(place.name);
    if (!place.backup.empty()) ends.insert(place.backup);
  }
  for (const std::vector<Move>* moves : {&journal.backups, &journal.files})
    for (const Move& move : *moves)
      if (!ends.count(move.to)) return false;
  return true;
}

// Finishes a replace that was cut short after its journal (when the journal is whole and, with
// places given, its moves lead to files of that set) and takes the journal away. 0 or an error
// number.
int FinishJournal(const std::string& journalPath, std::span<const Placement> places) {
  std::vector<std::uint8_t> bytes;
  bool found = false;
  Journal journal;
  if (ReadRegularFile(journalPath, JOURNAL_LIMIT, bytes, found) != 0 || !found) return 0;
  if (ParseJournal(bytes, journal) && (places.empty() || JournalOfSet(journal, places))) {
    std::size_t failed = 0;
    if (const int e = Perform(journal, failed)) return HostErrorNumber(e);
    SyncDirectoriesOf(journal);
  }
  EndJournal(journalPath);
  return 0;
}

// The names in the directory.
std::vector<std::string> Entries(const std::string& directory) {
  std::vector<std::string> names;
  if (DIR* d = opendir(directory.c_str())) {
    while (const dirent* entry = readdir(d)) names.emplace_back(entry->d_name);
    closedir(d);
  }
  return names;
}

// Whether the name is one that a replace gives a file on its way (NAME.sorvane-PID-XXXXXX,
// or NAME.sorvane-XXXXXX and NAME.sorvane-old-XXXXXX of earlier versions) made by a process
// that has ended: left over. A journal is no such name.
bool LeftOver(const std::string& name) {
  const auto mark = name.rfind(TEMPORARY_MARK);
  if (mark == std::string::npos || mark == 0) return false;
  std::string rest = name.substr(mark + std::char_traits<char>::length(TEMPORARY_MARK));
  const auto isRandom = [](const std::string& part) {
    return part.size() == 6 && std::all_of(part.begin(), part.end(), [](char c) {
             return std::isalnum(static_cast<unsigned char>(c));
           });
  };
  if (rest.compare(0, 4, "old-") == 0) return isRandom(rest.substr(4));
  const auto dash = rest.find('-');
  if (dash == std::string::npos) return isRandom(rest);
  long pid = 0;
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + dash, pid);
  if (error != std::errc() || end != rest.data() + dash || !isRandom(rest.substr(dash + 1)))
    return false;
  return pid != getpid() && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Finishes a replace of the set that was cut short after its journal, then removes every file
// that a replace of the set leaves on its way and a process that has ended left over. 0 or an
// error number.
int FinishInterrupted(const std::string& journalPath, std::span<const Placement> places) {
  if (const int e = FinishJournal(journalPath, places)) return e;
  std::map<std::string, std::set<std::string>> prefixes;  // by directory
  for (const Placement& place : places)
    for (const std::string* path : {&place.name, &place.target, &place.backup})
      if (!path->empty()) prefixes[DirectoryOf(*path)].insert(NameOf(*path) + TEMPORARY_MARK);
  for (const auto& [directory, names] : prefixes)
    for (const std::string& entry : Entries(directory))
      for (const std::string& prefix : names)
        if (entry.size() > prefix.size() && entry.compare(0, prefix.size(), prefix) == 0 &&
            LeftOver(entry))
          Remove(directory + "/" + entry);
  return 0;
}

// The temporary files of the backups; 0 or an error number.
int WriteBackups(std::span<const Placement> places, Journal& journal) {
  // The set being replaced is there when its last file is.
  if (!Exists(places.back().target)) return 0;
  for (const Placement& place : places) {
    if (place.backup.empty()) continue;
    journal.backups.push_back({"", place.backup});
    std::vector<std::uint8_t> old;
    bool found = false;
    // A link at a fixed name is no file of the program's: it is replaced, and not kept.
    struct stat st;
    const bool link =
        place.replaceLink && lstat(place.target.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    if (!link)
      if (const int e = ReadRegularFile(place.target, SIZE_MAX - 1, old, found)) return e;
    if (!found) continue;  // the backup of a file that was not there is taken away
    const mode_t mode = stat(place.target.c_str(), &st) == 0 ? st.st_mode & 07777 : CreationMode();
    if (const int e = WriteTemporary(place.backup, mode, old, journal.backups.back().from))
      return e;
  }
  return 0;
}

// After a move of a running replace failed: the moves done before it are undone, with the old
// files kept under second names (kept, in the order of the moves).
void Undo(const Journal& journal, std::size_t failed, const std::vector<std::string>& kept) {
  std::size_t index = 0;
  for (const std::vector<Move>* moves : {&journal.backups, &journal.files}) {
    for (const Move& move : *moves) {
      if (index < failed) {
        if (!kept[index].empty())
          Rename(kept[index], move.to);
        else if (!move.from.empty())
          Remove(move.to);
      }
      ++index;
    }
  }
}

int Commit(const std::string& journalPath, const Journal& journal) {
  // The old files under second names, to be put back should a rename fail.
  std::vector<std::string> kept;
  for (const std::vector<Move>* moves : {&journal.backups, &journal.files})
    for (const Move& move : *moves) kept.push_back(journal.onlyNew ? "" : KeepOld(move.to));
  const auto forgetKept = [&kept] {
    for (const std::string& k : kept)
      if (!k.empty()) unlink(k.c_str());
  };
  std::string temporary;
  int e = WriteTemporary(journalPath, CreationMode(), JournalBytes(journal), temporary);
  if (!e)
    if (const int error = Rename(temporary, journalPath)) e = HostErrorNumber(error);
  if (e) {
    if (!temporary.empty()) Remove(temporary);
    RemoveTemporaries(journal);
    forgetKept();
    return e;
  }
  SyncDirectory(DirectoryOf(journalPath));
  std::size_t failed = 0;
  const int error = Perform(journal, failed);
  if (error) {
    Undo(journal, failed, kept);
    RemoveTemporaries(journal);
  }
  SyncDirectoriesOf(journal);
  EndJournal(journalPath);
  forgetKept();
  if (error == EEXIST && journal.onlyNew) return ERR_FILE_ALREADY_EXISTS;
  return error ? HostErrorNumber(error) : 0;
}

}  // namespace

StagedFile::StagedFile(StagedFile&& other) noexcept
    : name_(std::move(other.name_)),
      target_(std::move(other.target_)),
      temp_(std::exchange(other.temp_, {})),
      replaceLink_(other.replaceLink_),
      fd_(std::exchange(other.fd_, -1)),
      error_(other.error_) {}

StagedFile& StagedFile::operator=(StagedFile&& other) noexcept {
  if (this != &other) {
    Discard();
    name_ = std::move(other.name_);
    target_ = std::move(other.target_);
    temp_ = std::exchange(other.temp_, {});
    replaceLink_ = other.replaceLink_;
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
  name_ = Absolute(path);
  replaceLink_ = replaceLink;
  mode_t mode = 0;
  error_ = Resolve(name_, replaceLink, target_, mode);
  if (error_) return error_;
  std::string temp = TemporaryPattern(target_);
  fd_ = mkostemp(temp.data(), O_CLOEXEC);
  if (fd_ < 0) return error_ = OpenErrorNumber(errno, target_);
  temp_ = temp;
  fchmod(fd_, mode);
  Announce(ReplaceStep::WRITE, temp_);
  return 0;
}

int StagedFile::Write(std::span<const std::uint8_t> bytes) {
  if (!error_ && fd_ < 0) error_ = ERR_BAD_FILE_NUMBER;
  if (!error_) error_ = WriteAll(fd_, bytes.data(), bytes.size());
  return error_;
}

int StagedFile::CopyFrom(int fd, std::uint64_t length) {
  // In the kernel where it can (no pass through this process), else through a buffer. Linux has
  // the copy in the kernel; the browser's file system has not.
#if defined(__linux__)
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
#else
  off_t from = 0;
#endif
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
#if defined(__linux__)
  // The disk may take the copy while the rest is made.
  if (!error_) sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
  return error_;
}

int StagedFile::Finish() {
  if (fd_ < 0) {
    if (!error_ && temp_.empty()) error_ = ERR_BAD_FILE_NUMBER;  // never started
    return error_;
  }
  if (!error_) {
    Announce(ReplaceStep::SYNC, temp_);
    if (fsync(fd_) != 0) error_ = HostErrorNumber(errno);
  }
  if (close(fd_) != 0 && !error_) error_ = HostErrorNumber(errno);
  fd_ = -1;
  return error_;
}

int StagedFile::OpenToRead() const {
  return temp_.empty() ? -1 : open(temp_.c_str(), O_RDONLY | O_CLOEXEC);
}

namespace {

// Puts the finished files of a set in place; 0 or an error number.
int Place(const std::vector<Placement>& places, Replacing how, bool backups) {
  const std::string journalPath = places.back().name + JOURNAL_SUFFIX;
  const DirectoryLock lock(DirectoryOf(journalPath), LOCK_EX);
  if (const int e = FinishInterrupted(journalPath, places)) return e;
  Journal journal;
  journal.onlyNew = how == Replacing::ONLY_NEW;
  if (journal.onlyNew)
    for (const Placement& place : places)
      if (Exists(place.name)) return ERR_FILE_ALREADY_EXISTS;
  for (const Placement& place : places) journal.files.push_back({place.temp, place.target});
  if (!journal.onlyNew && backups)
    if (const int e = WriteBackups(places, journal)) {
      RemoveTemporaries(journal);
      return e;
    }
  if (journal.files.size() > 1 || !journal.backups.empty()) return Commit(journalPath, journal);
  // One file needs no journal: its rename is the replace.
  const Move& move = journal.files.front();
  const int e = journal.onlyNew ? RenameNew(move.from, move.to) : Rename(move.from, move.to);
  if (e) return e == EEXIST && journal.onlyNew ? ERR_FILE_ALREADY_EXISTS : HostErrorNumber(e);
  SyncDirectory(DirectoryOf(move.to));
  return 0;
}

}  // namespace

int PlaceFiles(std::span<StagedFile> files, Replacing how,
               std::span<const std::string> backupPaths) {
  int e = 0;
  for (StagedFile& file : files)
    if (const int f = file.Finish(); !e) e = f;
  if (!e && !files.empty()) {
    std::vector<Placement> places;
    for (std::size_t i = 0; i < files.size(); ++i)
      places.push_back({files[i].name_, files[i].target_, files[i].temp_,
                        i < backupPaths.size() ? Absolute(backupPaths[i]) : "",
                        files[i].replaceLink_});
    e = Place(places, how, !backupPaths.empty());
  }
  for (StagedFile& file : files) {
    if (!e) file.temp_.clear();  // placed
    file.Discard();
  }
  return e;
}

int ReplaceFiles(std::span<const NewFile> files, Replacing how,
                 std::span<const std::string> backupPaths) {
  std::vector<StagedFile> staged(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    int e = staged[i].Start(files[i].path, files[i].replaceLink);
    if (!e) e = staged[i].Write(files[i].bytes);
    if (e) return e;
  }
  return PlaceFiles(staged, how, backupPaths);
}

void FinishInterruptedReplaces(const std::string& directory) {
  const DirectoryLock lock(directory, LOCK_EX);
  for (const std::string& entry : Entries(directory))
    if (entry.size() > std::char_traits<char>::length(JOURNAL_SUFFIX) &&
        entry.compare(entry.size() - std::char_traits<char>::length(JOURNAL_SUFFIX),
                      std::string::npos, JOURNAL_SUFFIX) == 0)
      FinishJournal(directory + "/" + entry, {});
  for (const std::string& entry : Entries(directory))
    if (LeftOver(entry)) Remove(directory + "/" + entry);
}

int ReadReplacedFiles(std::span<ReplacedFile> files, std::size_t limit) {
  if (files.empty()) return 0;
  const std::string journalPath = files.back().path + JOURNAL_SUFFIX;
  const DirectoryLock lock(DirectoryOf(journalPath), LOCK_SH);
  std::vector<std::uint8_t> bytes;
  bool found = false;
  Journal journal;
  // A replace cut short after its journal: each new file is still under its temporary name
  // or already in place.
  const bool interrupted = ReadRegularFile(journalPath, JOURNAL_LIMIT, bytes, found) == 0 &&
                           found && ParseJournal(bytes, journal) &&
                           journal.files.size() == files.size();
  for (std::size_t i = 0; i < files.size(); ++i) {
    ReplacedFile& file = files[i];
    file.found = false;
    if (interrupted) {
      if (const int e = ReadRegularFile(journal.files[i].from, limit, file.bytes, file.found))
        return e;
    }
    if (!file.found)
      if (const int e = ReadRegularFile(file.path, limit, file.bytes, file.found)) return e;
  }
  return 0;
}
