#include "platform/window_shell.h"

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

constexpr int EXEC_FAILED = 127;

std::string InteractiveShell() {
  const char* shell = std::getenv("SHELL");
  return shell && *shell ? shell : "/bin/sh";
}

// Runs argv[0] with the arguments and waits for it; returns its exit status, or EXEC_FAILED
// when it could not be started.
int RunAndWait(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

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
    _exit(EXEC_FAILED);
  }
  int status = 0;
  bool waited = false;
  if (child > 0) {
    while (!(waited = waitpid(child, &status, 0) == child) && errno == EINTR) {
    }
  }
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  if (!waited) return EXEC_FAILED;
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
// error what was tried and returns EXEC_FAILED.
int RunInTerminalWindow(const std::string& shell) {
  const char* terminal = std::getenv("TERMINAL");
  const char* path = std::getenv("PATH");
  std::string tried;
  for (const std::vector<std::string>& command :
       TerminalWindowCommands(terminal ? terminal : "", shell)) {
    if (!FindProgram(command[0], path ? path : "").empty()) {
      const int status = RunAndWait(command);
      if (status != EXEC_FAILED) return status;
    }
    tried += (tried.empty() ? "" : ", ") + command[0];
  }
  std::fprintf(stderr,
               "sorvane: no terminal window for the shell was found: tried %s; TERMINAL names "
               "another\n",
               tried.c_str());
  return EXEC_FAILED;
}

}  // namespace

int RunWindowShell(const std::string& command) {
  if (!command.empty())
    return RunAndWait({"/bin/sh", "-c", command}) == EXEC_FAILED ? ERR_FILE_NOT_FOUND : 0;
  if (OwnsTerminal()) {
    const int status = RunAndWait({InteractiveShell()});
    ReclaimTerminal();
    return status == EXEC_FAILED ? ERR_FILE_NOT_FOUND : 0;
  }
  // In the background a shell on the terminal would be stopped, and the window with it.
  return RunInTerminalWindow(InteractiveShell()) == EXEC_FAILED ? ERR_DEVICE_UNAVAILABLE : 0;
}
