/*
 * Tells whether a shell can use the current terminal, builds the commands that open another, and
 * looks programs up in a search path. It starts no process itself. The commands are listed without
 * a check that they are installed; the first word of each is a name FindProgram can take.
 */
#include "platform/terminal_launch.h"

#include <unistd.h>

#include <filesystem>
#include <sstream>

namespace {

struct KnownTerminal {
  const char* program;
  std::vector<std::string> options;  // before the shell: they keep the window until it ends
};

// gnome-terminal and xfce4-terminal hand their windows to a server process unless told not to,
// and would come back at once.
const KnownTerminal KNOWN_TERMINALS[] = {
    {"x-terminal-emulator", {"-e"}},
    {"gnome-terminal", {"--wait", "--"}},
    {"konsole", {"-e"}},
    {"xfce4-terminal", {"--disable-server", "-x"}},
    {"xterm", {"-e"}},
};

}  // namespace

bool OwnsTerminal() {
  // Without a controlling terminal tcgetpgrp gives -1, which matches no process group, so the
  // answer is false.
  return isatty(STDIN_FILENO) && tcgetpgrp(STDIN_FILENO) == getpgrp();
}

std::vector<std::vector<std::string>> TerminalWindowCommands(const std::string& terminalVariable,
                                                             const std::string& shell) {
  std::vector<std::vector<std::string>> commands;
  // Only white space splits the value: "xterm -bw 2" with the shell "/bin/sh" gives xterm, -bw, 2,
  // -e, /bin/sh. A blank value adds no command.
  std::istringstream words(terminalVariable);
  std::vector<std::string> named;
  for (std::string word; words >> word;) named.push_back(word);
  if (!named.empty()) {
    named.push_back("-e");
    named.push_back(shell);
    commands.push_back(named);
  }
  for (const KnownTerminal& known : KNOWN_TERMINALS) {
    std::vector<std::string> command{known.program};
    command.insert(command.end(), known.options.begin(), known.options.end());
    command.push_back(shell);
    commands.push_back(command);
  }
  return commands;
}

std::string FindProgram(const std::string& program, const std::string& path) {
  auto runnable = [](const std::string& file) {
    std::error_code error;
    // With error passed, a missing file gives false instead of an exception. Directories can pass
    // X_OK too, so the regular-file test turns them down.
    return std::filesystem::is_regular_file(file, error) && access(file.c_str(), X_OK) == 0;
  };
  if (program.empty()) return "";
  if (program.find('/') != std::string::npos) return runnable(program) ? program : "";
  std::istringstream dirs(path);
  for (std::string dir; std::getline(dirs, dir, ':');) {
    // An empty entry means the current directory: for sh, ":/bin" tries ./sh, then /bin/sh.
    const std::string candidate = (dir.empty() ? "." : dir) + "/" + program;
    if (runnable(candidate)) return candidate;
  }
  return "";
}
