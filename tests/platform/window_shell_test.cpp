#include "platform/window_shell.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "machine/errors.h"
#include "platform/terminal_launch.h"
#include "support/headless.h"

namespace {

TEST(WindowShell, CommandsRunWithShAndEndInZeroOrFileNotFound) {
  const std::filesystem::path dir = ScratchDirectory();
  const std::string mark = (dir / "ran").string();
  EXPECT_EQ(RunWindowShell("echo $((6 * 7)) > '" + mark + "'"), 0);
  std::ifstream in(mark);
  std::string text;
  std::getline(in, text);
  EXPECT_EQ(text, "42");
  EXPECT_EQ(RunWindowShell("exit 3"), 0);  // the interpreter ended; its status is its own
  EXPECT_EQ(RunWindowShell("no-such-command-sorvane"), ERR_FILE_NOT_FOUND);
}

// Standard input swapped for /dev/null and PATH for an empty directory for one test; SHELL and
// TERMINAL are put back after it, TERMINAL unset during it.
class NoTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    savedInput_ = dup(STDIN_FILENO);
    const int null = open("/dev/null", O_RDONLY);
    dup2(null, STDIN_FILENO);
    close(null);
    if (const char* path = std::getenv("PATH")) savedPath_ = path;
    setenv("PATH", ScratchDirectory().c_str(), 1);
    if (const char* shell = std::getenv("SHELL")) savedShell_ = shell;
    if (const char* terminal = std::getenv("TERMINAL")) savedTerminal_ = terminal;
    unsetenv("TERMINAL");
  }
  void TearDown() override {
    dup2(savedInput_, STDIN_FILENO);
    close(savedInput_);
    setenv("PATH", savedPath_.c_str(), 1);
    if (savedShell_.empty())
      unsetenv("SHELL");
    else
      setenv("SHELL", savedShell_.c_str(), 1);
    if (savedTerminal_.empty())
      unsetenv("TERMINAL");
    else
      setenv("TERMINAL", savedTerminal_.c_str(), 1);
  }
  // A terminal program in the PATH directory that writes its name and arguments to the log.
  void InstallTerminal(const std::string& name) {
    const std::filesystem::path bin = std::getenv("PATH");
    std::ofstream(bin / name) << "#!/bin/sh\necho " << name << " \"$@\" >> '"
                              << (bin / "log").string() << "'\n";
    std::filesystem::permissions(bin / name, std::filesystem::perms::owner_all);
  }
  std::string Logged() {
    std::ifstream in(std::filesystem::path(std::getenv("PATH")) / "log");
    std::string line;
    std::getline(in, line);
    return line;
  }
  int savedInput_ = -1;
  std::string savedPath_;
  std::string savedShell_;
  std::string savedTerminal_;
};

TEST_F(NoTerminal, WithoutATerminalWindowTheShellIsDeviceUnavailableAndStandardErrorSaysWhy) {
  setenv("TERMINAL", "my-terminal --hold", 1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunWindowShell(""), ERR_DEVICE_UNAVAILABLE);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("tried my-terminal, x-terminal-emulator, gnome-terminal, konsole, "
                      "xfce4-terminal, xterm"),
            std::string::npos)
      << said;
}

// The first terminal that is installed opens the shell: $TERMINAL, with its own arguments, then
// x-terminal-emulator, then the usual terminals in their order.
TEST_F(NoTerminal, TheShellRunsInTheFirstTerminalWindowInstalled) {
  setenv("SHELL", "/bin/bash", 1);
  InstallTerminal("xterm");
  InstallTerminal("konsole");
  EXPECT_EQ(RunWindowShell(""), 0);
  EXPECT_EQ(Logged(), "konsole -e /bin/bash");

  InstallTerminal("x-terminal-emulator");
  std::filesystem::remove(std::filesystem::path(std::getenv("PATH")) / "log");
  EXPECT_EQ(RunWindowShell(""), 0);
  EXPECT_EQ(Logged(), "x-terminal-emulator -e /bin/bash");

  InstallTerminal("mine");
  setenv("TERMINAL", "mine --class sorvane", 1);
  std::filesystem::remove(std::filesystem::path(std::getenv("PATH")) / "log");
  EXPECT_EQ(RunWindowShell(""), 0);
  EXPECT_EQ(Logged(), "mine --class sorvane -e /bin/bash");
}

// A terminal that ran and ended with status 127 (a shell's last command not found) has opened
// the shell: no second terminal follows it.
TEST_F(NoTerminal, ATerminalThatEndsWith127HasStillOpenedTheShell) {
  setenv("SHELL", "/bin/bash", 1);
  InstallTerminal("xterm");
  const std::filesystem::path bin = std::getenv("PATH");
  std::ofstream(bin / "mine") << "#!/bin/sh\necho mine \"$@\" >> '" << (bin / "log").string()
                              << "'\nexit 127\n";
  std::filesystem::permissions(bin / "mine", std::filesystem::perms::owner_all);
  setenv("TERMINAL", "mine", 1);
  EXPECT_EQ(RunWindowShell(""), 0);
  std::ifstream in(bin / "log");
  std::string all((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(all, "mine -e /bin/bash\n");
}

// Terminals that hand their windows to a server are told to stay until the shell ends.
TEST(TerminalWindowCommands, EachTerminalWaitsForTheShell) {
  using Command = std::vector<std::string>;
  const std::vector<Command> expected = {
      {"x-terminal-emulator", "-e", "/bin/zsh"},
      {"gnome-terminal", "--wait", "--", "/bin/zsh"},
      {"konsole", "-e", "/bin/zsh"},
      {"xfce4-terminal", "--disable-server", "-x", "/bin/zsh"},
      {"xterm", "-e", "/bin/zsh"},
  };
  EXPECT_EQ(TerminalWindowCommands("", "/bin/zsh"), expected);
  EXPECT_EQ(TerminalWindowCommands("  ", "/bin/zsh"), expected);
  const auto named = TerminalWindowCommands("foot -a x", "/bin/zsh");
  ASSERT_EQ(named.size(), expected.size() + 1);
  EXPECT_EQ(named[0], (Command{"foot", "-a", "x", "-e", "/bin/zsh"}));
}

}  // namespace
