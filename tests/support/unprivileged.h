#pragma once
// Runs a part of a test as an ordinary user, so that file permissions hold also when the tests
// run as root (root may write a read-only file). As root the body runs in a child process that
// has become "nobody" and owns dir; otherwise it runs here.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

constexpr uid_t UNPRIVILEGED_ID = 65534;  // nobody, nogroup

template <class Body>
void RunUnprivileged(const std::filesystem::path& dir, Body body) {
  if (geteuid() != 0) {
    body();
    return;
  }
  std::fflush(stdout);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    bool dropped = chown(dir.c_str(), UNPRIVILEGED_ID, UNPRIVILEGED_ID) == 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
      dropped = lchown(entry.path().c_str(), UNPRIVILEGED_ID, UNPRIVILEGED_ID) == 0 && dropped;
    dropped = dropped && setgroups(0, nullptr) == 0 && setgid(UNPRIVILEGED_ID) == 0 &&
              setuid(UNPRIVILEGED_ID) == 0 && geteuid() == UNPRIVILEGED_ID;
    if (!dropped) {
      ADD_FAILURE() << "could not become an ordinary user";
    } else {
      body();
    }
    std::fflush(stdout);
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the part run as an ordinary user failed (see above)";
}
