#include "platform/window_shell.h"

#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "machine/errors.h"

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

}  // namespace

int RunWindowShell(const std::string& command) {
  int status;
  if (!command.empty()) {
    status = RunAndWait({"/bin/sh", "-c", command});
  } else if (isatty(STDIN_FILENO)) {
    status = RunAndWait({InteractiveShell()});
    ReclaimTerminal();
  } else {
    status = RunAndWait({"x-terminal-emulator", "-e", InteractiveShell()});
  }
  return status == EXEC_FAILED ? ERR_FILE_NOT_FOUND : 0;
}
