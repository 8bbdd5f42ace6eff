#include "platform/window_shell.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "machine/errors.h"
#include "platform/terminal_launch.h"

namespace {

constexpr int NOT_STARTED = -1;         // RunAndWait: the program could not be started
constexpr int COMMAND_NOT_FOUND = 127;  // sh -c: the command named is not there

std::string InteractiveShell() {
  const char* shell = std::getenv("SHELL");
  return shell && *shell ? shell : "/bin/sh";
}

// Runs argv[0] with the arguments and waits for it; returns its exit status, or NOT_STARTED
// when it could not be started. A program's own status 127 is its own: the child tells a
// failed exec through a pipe that a successful exec closes.
int RunAndWait(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int execFailed[2];
  if (pipe2(execFailed, O_CLOEXEC) != 0) return NOT_STARTED;

  // As system() does: the interpreter gets Ctrl-C, the program does not.
  struct sigaction ignore {
  }, oldInt{}, oldQuit{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGQUIT, &ignore, &oldQuit);

  const pid_t child = fork();
  if (child == 0) {
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGQUIT, &oldQuit, nullptr);
    execvp(argv[0], argv.data());
    const char failed = 1;
    [[maybe_unused]] const ssize_t told = write(execFailed[1], &failed, 1);
    _exit(COMMAND_NOT_FOUND);
  }
  close(execFailed[1]);
  char failed = 0;
  bool started = child > 0;
  if (started) {
    ssize_t n;
    while ((n = read(execFailed[0], &failed, 1)) < 0 && errno == EINTR) {
    }
    started = n == 0;
  }
  close(execFailed[0]);
  int status = 0;
  bool waited = false;
  if (child > 0) {
    while (!(waited = waitpid(child, &status, 0) == child) && errno == EINTR) {
    }
  }
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  if (!started || !waited) return NOT_STARTED;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 0;
}

// An interactive shell may leave the terminal to its own process group; take it back.
void ReclaimTerminal() {
  if (!isatty(STDIN_FILENO)) return;
  struct sigaction ignore {
  }, old{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGTTOU, &ignore, &old);
  tcsetpgrp(STDIN_FILENO, getpgrp());
  sigaction(SIGTTOU, &old, nullptr);
}

// Runs the shell in the first terminal window that is installed. Without one, says on standard
// error what was tried and returns NOT_STARTED.
int RunInTerminalWindow(const std::string& shell) {
  const char* terminal = std::getenv("TERMINAL");
  const char* path = std::getenv("PATH");
  std::string tried;
  for (const std::vector<std::string>& command :
       TerminalWindowCommands(terminal ? terminal : "", shell)) {
    if (!FindProgram(command[0], path ? path : "").empty()) {
      const int status = RunAndWait(command);
      if (status != NOT_STARTED) return status;
    }
    tried += (tried.empty() ? "" : ", ") + command[0];
  }
  std::fprintf(stderr,
               "sorvane: no terminal window for the shell was found: tried %s; TERMINAL names "
               "another\n",
               tried.c_str());
  return NOT_STARTED;
}

}  // namespace

int RunWindowShell(const std::string& command) {
  if (!command.empty()) {
    const int status = RunAndWait({"/bin/sh", "-c", command});
    return status == NOT_STARTED || status == COMMAND_NOT_FOUND ? ERR_FILE_NOT_FOUND : 0;
  }
  if (OwnsTerminal()) {
    const int status = RunAndWait({InteractiveShell()});
    ReclaimTerminal();
    return status == NOT_STARTED ? ERR_FILE_NOT_FOUND : 0;
  }
  // In the background a shell on the terminal would be stopped, and the window with it.
  return RunInTerminalWindow(InteractiveShell()) == NOT_STARTED ? ERR_DEVICE_UNAVAILABLE : 0;
}
