#pragma once
// Files replaced as one: a set such as a drawing file and its companion, or the pages of a
// print, which a reader must find either all old or all new.
//
// Each new file is written under a temporary name beside its target
// (TARGET.sorvane-PID-XXXXXX, PID the process's) and made durable. A set of more than one file is
// then committed by a journal beside its last file (LAST.sorvane-set) that names every rename
// still to be done; only after it are the files renamed into place, in the order given, the last
// one last, and the journal taken away. A program killed between two renames leaves the journal:
// ReadReplacedFiles reads the set as the complete new one, and the next replace of the set first
// finishes those renames and removes whatever an interrupted replace left (temporary files of
// processes that have ended, the journal). A failure before the journal leaves no temporary
// file and every target as it was.
//
// Replaces in one directory take turns (a lock on the directory of the set's last file, where
// the file system has one), so two copies of the program saving one name end with one whole
// set, and ReadReplacedFiles reads between two replaces, never in the middle of one.
#include <cstddef>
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

enum class Replacing {
  ANY,       // a target that exists is replaced
  ONLY_NEW,  // nothing is replaced: error 58 when any target exists, also when one appears
};

// backupPaths, empty or one for each file, says where the replaced file is kept, such as
// NAME.DRW~ (one generation, replaced by the next replace), or "" for none. The backups are part
// of the replace: when the set's last file exists, each file with a backup path leaves its old
// bytes there, or takes away what is there when it did not exist itself; a set whose last file
// does not exist changes no backup.
//
// Returns 0 or an error number: 75 for a target that is not a regular file or may not be
// written, 58 for a target that exists in ONLY_NEW.
int ReplaceFiles(std::span<const NewFile> files, Replacing how = Replacing::ANY,
                 std::span<const std::string> backupPaths = {});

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
  friend int PlaceFiles(std::span<StagedFile> files, Replacing how,
                        std::span<const std::string> backupPaths);
  void Discard();
  std::string name_;    // the path given, from the root
  std::string target_;  // where the file really goes
  std::string temp_;    // the new file until it is placed
  bool replaceLink_ = false;
  int fd_ = -1;
  int error_ = 0;  // the first failure
};

// Puts the started files in place as one, as ReplaceFiles does (with its backups); 0 or the
// first error of the set. Afterwards none of them has a temporary file, placed or not.
int PlaceFiles(std::span<StagedFile> files, Replacing how = Replacing::ANY,
               std::span<const std::string> backupPaths = {});

// Finishes every replace in the directory that was cut short after its journal, and removes
// what interrupted replaces left there (the temporary files of processes that have ended): at
// the start of the program, for its current directory, where the shell's pair and the rescues
// are written.
void FinishInterruptedReplaces(const std::string& directory);

struct ReplacedFile {
  std::string path;  // the host path, as given to ReplaceFiles
  bool found = false;
  std::vector<std::uint8_t> bytes;  // at most the limit given, plus one byte that says more
};

// Reads the files of a set, given in the order in which ReplaceFiles was given them, as the
// last replace of the set left them: between two replaces, and a replace that was cut short as
// complete. A missing file is not found. Returns 0 or an error number: 75 for a file that is not
// a regular file or may not be read.
int ReadReplacedFiles(std::span<ReplacedFile> files, std::size_t limit);

// The steps that change the file system, each announced just before it is taken.
enum class ReplaceStep {
  WRITE,           // path: a temporary file about to be written
  SYNC,            // path: a file about to be made durable
  RENAME,          // path renamed to to
  REMOVE,          // path removed
  SYNC_DIRECTORY,  // path: a directory whose entries are made durable
};
// A seam through which tests see the order of the steps (and can end the program at any one of
// them); nullptr in the program.
extern void (*replaceStepWatcher)(ReplaceStep step, const std::string& path, const std::string& to);
