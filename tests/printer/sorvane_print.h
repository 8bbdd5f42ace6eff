#pragma once
// Runs `sorvane print` as a person would, in a scratch directory.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

struct PrintRun {
  int status;
  std::string errors;  // what it wrote on standard error
};

// `sorvane print ARGS` run in dir.
inline PrintRun SorvanePrint(const std::filesystem::path& dir, const std::string& args) {
  const std::string command = "cd '" + dir.string() + "' && '" + SORVANE_BINARY + "' print " +
                              args + " >/dev/null 2>stderr.txt";
  const int status = std::system(command.c_str());
  std::ifstream in(dir / "stderr.txt");
  std::string errors((std::istreambuf_iterator<char>(in)), {});
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, errors};
}
