/*
 * Forwards directory requests to one installed function pointer; installing another replaces it,
 * and a null one gives empty lists.
 */
#include "machine/directory_listing.h"

namespace {

DirectoryLister directoryLister = nullptr;

}  // namespace

void InstallDirectoryLister(DirectoryLister lister) {
  directoryLister = lister;
}

std::vector<DirectoryEntry> ListDirectory(const std::string& dosDirectory) {
  return directoryLister ? directoryLister(dosDirectory) : std::vector<DirectoryEntry>{};
}
