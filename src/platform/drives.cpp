/*
 * Turns DOS names into host paths and lists directories through them. MapDrive fills a table of
 * drive directories; HostPath looks the drive up there, splits the rest at either slash and
 * resolves the parts from left to right, since each is looked for in the path built so far.
 * DefaultDataDirectory stands apart and finds the program's own data.
 */
#include "platform/drives.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <utility>
#include <vector>

#include "machine/errors.h"
#include "platform/host_files.h"
#include "platform/modules.h"

namespace {

constexpr int DRIVE_COUNT = 8;  // A..H
std::string driveDirectory[DRIVE_COUNT];
// Covers A..Z, because a name may carry a letter past H; a letter is warned of once.
bool driveWarned[26];

}  // namespace

bool MapDrive(char letter, const std::string& directory) {
  const int d = std::toupper(static_cast<unsigned char>(letter)) - 'A';
  if (d < 0 || d >= DRIVE_COUNT) return false;
  driveDirectory[d] = directory;
  // HostPath adds its own slash before each part. A lone "/" is kept, as an empty entry means an
  // unmapped drive.
  while (driveDirectory[d].size() > 1 && driveDirectory[d].back() == '/')
    driveDirectory[d].pop_back();
  return true;
}

bool DriveMapped(char letter) {
  const int d = std::toupper(static_cast<unsigned char>(letter)) - 'A';
  return d >= 0 && d < DRIVE_COUNT && !driveDirectory[d].empty();
}

int HostPath(const std::string& dosName, std::string& hostPath) {
  std::string rest = dosName;
  std::string base;
  if (rest.size() >= 2 && rest[1] == ':' && std::isalpha(static_cast<unsigned char>(rest[0]))) {
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(rest[0])));
    if (!DriveMapped(letter)) {
      if (!driveWarned[letter - 'A']) {
        if (letter <= 'A' + DRIVE_COUNT - 1)
          std::fprintf(stderr, "sorvane: drive %c: is not mapped; map it with --drive %c=DIR\n",
                       letter, letter);
        else
          std::fprintf(stderr, "sorvane: drive %c: does not exist; the drives are A to H\n",
                       letter);
        driveWarned[letter - 'A'] = true;
      }
      return ERR_PATH_NOT_FOUND;
    }
    base = driveDirectory[letter - 'A'];
    // With the drive removed, "C:\A" and "C:A" give the same path under the mapped directory.
    rest.erase(0, 2);
  } else if (!rest.empty() && (rest[0] == '\\' || rest[0] == '/')) {
    base = "";  // the root of the current drive
  } else {
    base = ".";
  }
  std::vector<std::string> parts;
  std::string part;
  for (const char c : rest) {
    if (c == '\\' || c == '/') {
      // Empty parts are dropped, so doubled and trailing slashes change nothing.
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  std::string path = base;
  for (const std::string& p : parts) {
    const std::string name = NameWhateverCase(path, p);
    path.push_back('/');
    path.append(name);
  }
  // The path is empty only for a bare root, such as "\".
  hostPath = path.empty() ? std::string(1, '/') : std::move(path);
  return 0;
}

std::vector<DirectoryEntry> ListDosDirectory(const std::string& dosDirectory) {
  std::vector<DirectoryEntry> entries;
  std::string path;
  // A name that cannot be resolved gives an empty list, just as an empty directory does.
  if (HostPath(dosDirectory, path) != 0) return entries;
  DIR* d = opendir(path.c_str());
  if (!d) return entries;
  while (const dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    struct stat st;
    // stat follows links, so a link counts as its target and a dangling one is left out.
    if (name == "." || name == ".." || stat((path + "/" + name).c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode) || S_ISREG(st.st_mode)) entries.push_back({name, S_ISDIR(st.st_mode)});
  }
  closedir(d);
  return entries;
}

std::string DefaultDataDirectory() {
  const std::string dir = ProgramDirectory();
  // The build tree keeps data/ beside the program; an installed tree keeps ../share/sorvane.
  for (const std::string& candidate : {dir + "/data", dir + "/../share/sorvane"}) {
    struct stat st;
    // A candidate counts only if it holds a directory SV3; the fallback below is returned without
    // that check.
    if (stat((candidate + "/SV3").c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return candidate;
  }
  return SORVANE_INSTALL_DATA_DIR;
}
