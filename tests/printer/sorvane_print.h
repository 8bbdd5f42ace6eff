#pragma once
// Runs `sorvane print` as a person would, in a scratch directory.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// Runs the program with the arguments in dir, after the shell's limits (such as "ulimit -f 8")
// when some are given; its exit status. Standard error goes to stderr.txt in dir.
inline int RunSorvane(const std::filesystem::path& dir, const std::string& args,
                      const std::string& limits = "") {
  const std::string command = "cd '" + dir.string() + "' && (" + limits +
                              (limits.empty() ? "" : "; ") + "exec '" + SORVANE_BINARY + "' " +
                              args + ") >/dev/null 2>stderr.txt";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct PrintRun {
  int status;
  std::string errors;  // standard error without the line that names the files written
  std::string wrote;   // that line
};

// `sorvane print ARGS` run in dir.
inline PrintRun SorvanePrint(const std::filesystem::path& dir, const std::string& args,
                             const std::string& limits = "") {
  PrintRun run{RunSorvane(dir, "print " + args, limits), "", ""};
  std::ifstream in(dir / "stderr.txt");
  for (std::string line; std::getline(in, line);)
    (line.rfind("sorvane print: wrote ", 0) == 0 ? run.wrote : run.errors) += line + "\n";
  return run;
}
