#include "platform/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#if __has_include(<linux/lp.h>)
#include <linux/lp.h>
#endif

#include "machine/errors.h"
#include "machine/faults.h"
#include "machine/host.h"
#include "platform/paper_printer.h"

extern char** environ;

namespace {

std::string destination = "LPT1.PRN";
int printerFd = -1;     // the open destination: file, device or the command's pipe
pid_t commandPid = -1;  // the running command of a "|COMMAND" destination
bool characterDevice = false;

using Clock = std::chrono::steady_clock;
// How long the printer may take no byte.
Clock::duration patience = std::chrono::duration_cast<Clock::duration>(
    std::chrono::duration<double>(DEFAULT_PRINTER_TIMEOUT));
// While the program waits on the printer the host answers (repaints, asks about a close) this
// often.
constexpr int ANSWER_EVERY_MS = 50;

bool OutOfPatience(Clock::time_point since) {
  return Clock::now() - since >= patience;
}

// Waits one short while, until fd (when not -1) takes bytes at the latest, and lets the host
// answer. False when the user has chosen to end the program: the wait is given up.
bool WaitAWhile(int fd) {
  pollfd ready = {fd, POLLOUT, 0};
  // A driver that cannot be polled says "ready" at once and may refuse the bytes all the same:
  // a short pause keeps the wait from spinning.
  if (poll(&ready, fd >= 0 ? 1 : 0, ANSWER_EVERY_MS) > 0) poll(nullptr, 0, 1);
  return !host || host->KeepAnswering();
}

// Ends the running command and everything it started (its process group): asked to end first,
// then killed if it has not ended a second later.
void EndCommand() {
  if (commandPid < 0) return;
  kill(-commandPid, SIGTERM);
  int status = 0;
  pid_t waited = 0;
  for (int tick = 0; tick < 1000 / ANSWER_EVERY_MS && waited == 0; ++tick) {
    waited = waitpid(commandPid, &status, WNOHANG);
    if (waited == 0) poll(nullptr, 0, ANSWER_EVERY_MS);
  }
  kill(-commandPid, SIGKILL);
  while (waited == 0 || (waited < 0 && errno == EINTR)) waited = waitpid(commandPid, &status, 0);
  commandPid = -1;
}

// A printer that has taken no byte for too long: the job is given up and a command ended.
int GiveUpJob() {
  if (printerFd >= 0) close(printerFd);
  printerFd = -1;
  characterDevice = false;
  EndCommand();
  return ERR_DEVICE_TIMEOUT;
}

bool IsCommand() {
  return !destination.empty() && destination[0] == '|';
}

// True when a parallel or USB printer device says that it is out of paper. Other files and
// devices do not answer the question and are taken to have paper.
bool PaperOut(int fd) {
#if defined(LPGETSTATUS) && defined(LP_POUTPA)
  int status = 0;
  return ioctl(fd, LPGETSTATUS, &status) == 0 && (status & LP_POUTPA) != 0;
#else
  (void)fd;
  return false;
#endif
}

int StartCommand() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return ERR_DEVICE_UNAVAILABLE;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  // A process group of its own, so that a command that hangs can be ended whole.
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
  std::string command = destination.substr(1);
  char shell[] = "/bin/sh";
  char dashC[] = "-c";
  char* argv[] = {shell, dashC, command.data(), nullptr};
  pid_t pid = -1;
  const int started = posix_spawn(&pid, shell, &actions, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[0]);
  if (started != 0) {
    close(fds[1]);
    return ERR_DEVICE_UNAVAILABLE;
  }
  // The program's end is written without blocking, so that a command that does not read
  // cannot hold the program.
  fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) | O_NONBLOCK);
  printerFd = fds[1];
  commandPid = pid;
  characterDevice = false;
  return 0;
}

int OpenDevice() {
  struct stat st;
  if (stat(destination.c_str(), &st) != 0) {
    // A device that is not there is unavailable; never create a file in its place.
    if (destination.rfind("/dev/", 0) == 0) return ERR_DEVICE_UNAVAILABLE;
    st.st_mode = S_IFREG;
  }
  // Opened without blocking and written without blocking, so that a device that takes no bytes
  // cannot hold the program.
  int flags = O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  if (S_ISREG(st.st_mode)) flags |= O_CREAT | O_APPEND;
  const Clock::time_point since = Clock::now();
  int fd;
  while ((fd = open(destination.c_str(), flags, 0666)) < 0) {
    // A FIFO that nobody reads yet: its reader may still come.
    if (errno == EINTR) continue;
    if (errno != ENXIO || !S_ISFIFO(st.st_mode)) return ERR_DEVICE_UNAVAILABLE;
    if (!WaitAWhile(-1) || OutOfPatience(since)) return ERR_DEVICE_TIMEOUT;
  }
  struct stat opened;
  if (fstat(fd, &opened) != 0 || S_ISDIR(opened.st_mode)) {
    close(fd);
    return ERR_DEVICE_UNAVAILABLE;
  }
  characterDevice = S_ISCHR(opened.st_mode);
  if (characterDevice && PaperOut(fd)) {
    close(fd);
    return ERR_OUT_OF_PAPER;
  }
  printerFd = fd;
  return 0;
}

// Opens the destination if it is not open yet; returns 0 or an error number.
int OpenDestination() {
  if (printerFd >= 0) return 0;
  return IsCommand() ? StartCommand() : OpenDevice();
}

// The error number of a write that failed with the host error.
int WriteErrorNumber(int error) {
  // The parallel and USB printer drivers report a printer without paper as ENOSPC.
  if (characterDevice && (error == ENOSPC || PaperOut(printerFd))) return ERR_OUT_OF_PAPER;
  return ERR_DEVICE_FAULT;
}

// While it lives, a command that has exited makes a write fail with EPIPE (error 25) instead of
// ending the program with SIGPIPE. The old action comes back afterwards, so the commands of the
// shell (F5) keep the usual SIGPIPE.
class SigpipeIgnored {
 public:
  SigpipeIgnored() {
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &old_);
  }
  SigpipeIgnored(const SigpipeIgnored&) = delete;
  SigpipeIgnored& operator=(const SigpipeIgnored&) = delete;
  ~SigpipeIgnored() { sigaction(SIGPIPE, &old_, nullptr); }

 private:
  struct sigaction old_ = {};
};

}  // namespace

void SetPrinterTimeout(double seconds) {
  seconds = std::clamp(seconds, MIN_PRINTER_TIMEOUT, MAX_PRINTER_TIMEOUT);
  patience = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

void SetPrinterDestination(const std::string& d) {
  EndPrinterJob();
  destination = d;
  SelectPaperDestination(d);
}

int PrinterOpen() {
  if (PaperDestinationSelected()) return OpenPaper();
  return OpenDestination();
}

int PrinterSend(std::span<const std::uint8_t> bytes) {
  if (const int fault = TakeFault("printer")) return fault;
  if (PaperDestinationSelected()) return SendToPaper(bytes);
  if (const int e = OpenDestination()) return e;
  const SigpipeIgnored quiet;
  std::size_t done = 0;
  Clock::time_point lastTaken = Clock::now();
  while (done < bytes.size()) {
    const ssize_t n = write(printerFd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!WaitAWhile(printerFd) || OutOfPatience(lastTaken)) return GiveUpJob();
      continue;
    }
    if (n < 0) return WriteErrorNumber(errno);
    if (n == 0) return ERR_DEVICE_FAULT;
    done += static_cast<std::size_t>(n);
    lastTaken = Clock::now();
  }
  return 0;
}

void PrinterWrite(std::initializer_list<std::uint8_t> bytes) {
  RunStep([&] { return PrinterSend(std::span<const std::uint8_t>(bytes.begin(), bytes.size())); });
}

void PrinterLineEnd() {
  PrinterWrite({13, 10});
}

int EndPrinterJob() {
  if (PaperDestinationSelected()) return EndPaperJob();
  if (printerFd >= 0) close(printerFd);
  printerFd = -1;
  characterDevice = false;
  if (commandPid < 0) return 0;
  // The command has its input ended; it may take a while to finish printing, but not for ever.
  const Clock::time_point since = Clock::now();
  int status = 0;
  pid_t waited;
  while ((waited = waitpid(commandPid, &status, WNOHANG)) == 0 || (waited < 0 && errno == EINTR)) {
    if (waited == 0 && (!WaitAWhile(-1) || OutOfPatience(since))) return GiveUpJob();
  }
  commandPid = -1;
  const bool succeeded = waited >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return succeeded ? 0 : ERR_DEVICE_FAULT;
}
