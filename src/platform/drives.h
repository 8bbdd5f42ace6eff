#pragma once
// The drive mapping of DOS names such as C:\SV3\WIRE.GLY onto host directories.
#include <string>
#include <vector>

#include "machine/directory_listing.h"

// Drives A..H map to host directories; a name without a drive is relative to the current
// directory. Returns false for a letter outside A..H.
bool MapDrive(char letter, const std::string& directory);
bool DriveMapped(char letter);
// The host path of a DOS name (backslashes separate directories; existing files are found
// whatever the case of their names). Returns 0 or an error number (76 for an unmapped drive).
int HostPath(const std::string& dosName, std::string& hostPath);
// The directory lister of the name field (machine/directory_listing.h): the entries of the host
// directory that the DOS name maps to.
std::vector<DirectoryEntry> ListDosDirectory(const std::string& dosDirectory);

// The directory that holds SV3/WIRE.GLY, SV3/BOLD.GLY and the documents: data/ beside the
// program when it runs from the build tree, else the installed share directory.
std::string DefaultDataDirectory();
