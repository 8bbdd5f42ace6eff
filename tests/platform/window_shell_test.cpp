#include "platform/window_shell.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "machine/errors.h"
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

// Standard input swapped for /dev/null and PATH for an empty directory for one test; SHELL is
// put back after it.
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
  }
  void TearDown() override {
    dup2(savedInput_, STDIN_FILENO);
    close(savedInput_);
    setenv("PATH", savedPath_.c_str(), 1);
    if (savedShell_.empty())
      unsetenv("SHELL");
    else
      setenv("SHELL", savedShell_.c_str(), 1);
  }
  int savedInput_ = -1;
  std::string savedPath_;
  std::string savedShell_;
};

TEST_F(NoTerminal, AnInteractiveShellWithoutTerminalOrTerminalWindowIsFileNotFound) {
  EXPECT_EQ(RunWindowShell(""), ERR_FILE_NOT_FOUND);
}

TEST_F(NoTerminal, WithoutTerminalTheShellRunsInATerminalWindow) {
  const std::filesystem::path bin = getenv("PATH");
  const std::filesystem::path log = bin / "log";
  std::ofstream(bin / "x-terminal-emulator")
      << "#!/bin/sh\necho \"$@\" > '" << log.string() << "'\n";
  std::filesystem::permissions(bin / "x-terminal-emulator", std::filesystem::perms::owner_all);
  setenv("SHELL", "/bin/bash", 1);
  EXPECT_EQ(RunWindowShell(""), 0);
  std::ifstream in(log);
  std::string args;
  std::getline(in, args);
  EXPECT_EQ(args, "-e /bin/bash");
}

}  // namespace
