#pragma once
// The entries of a directory, for the name field's completion: a service that the platform
// provides and the program installs at start-up. Until one is installed nothing is listed.
#include <string>
#include <vector>

struct DirectoryEntry {
  std::string name;
  bool isDirectory = false;
};

// The directories and regular files of the directory that a DOS name names ("" the current
// directory, "A:" a drive's directory, "PICS\" a sub-directory), without "." and "..", in no
// particular order; none when it cannot be read.
using DirectoryLister = std::vector<DirectoryEntry> (*)(const std::string& dosDirectory);

void InstallDirectoryLister(DirectoryLister lister);
std::vector<DirectoryEntry> ListDirectory(const std::string& dosDirectory);
