/*
 * Turns the text of the name field into a drawing's base name, and lists the names Tab can offer
 * for a partly typed one. Both paths split the text at LastPartStart, so a dot in a directory name
 * is not taken for the start of an extension. Completion compares upper-cased copies but returns
 * each entry as the directory spells it. Nothing is kept between calls.
 */
#include "dialogue/drawing_name.h"

#include <algorithm>
#include <cctype>

#include "dialogue/read_field.h"
#include "dialogue/status_line.h"
#include "machine/directory_listing.h"

namespace {

constexpr int NAME_FIELD_LENGTH = 50;
constexpr const char* NO_NAME = "A name is needed...ABORTING..press any key";
constexpr std::string_view DRAWING_EXTENSION = ".DRW";

std::string UpperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

// Whether every character can be typed into the field and read back as itself.
bool Typeable(std::string_view name) {
  return std::all_of(name.begin(), name.end(), [](char c) { return c > ' ' && c < 127; });
}

// Whether the entry is offered for a last part (upper-cased) typed so far.
bool Offered(const DirectoryEntry& entry, const std::string& lastPart) {
  const std::string name = UpperCase(entry.name);
  if (name.compare(0, lastPart.size(), lastPart) != 0 || !Typeable(name)) return false;
  // An empty last part matches every name in the prefix test above, so dot entries have to be
  // turned away here.
  if (name[0] == '.' && (lastPart.empty() || lastPart[0] != '.')) return false;
  if (entry.isDirectory) return true;
  // A drawing file whose base DrawingBase gives back whole.
  const std::size_t dot = name.find('.');
  // The first dot must begin the extension: HOUSE.DRW passes, A.B.DRW leaves .B.DRW and fails, and
  // .DRW fails because its dot is at 0.
  return dot > 0 && dot != std::string::npos && name.substr(dot) == DRAWING_EXTENSION;
}

}  // namespace

std::size_t LastPartStart(std::string_view name) {
  const std::size_t separator = name.find_last_of("\\/");
  if (separator != std::string_view::npos) return separator + 1;
  const bool drive =
      name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]));
  return drive ? 2 : 0;
}

std::string DrawingBase(std::string_view fieldText) {
  const std::size_t dot = fieldText.find('.', LastPartStart(fieldText));
  // Without a dot the count is npos, and substr then takes the whole text.
  return std::string(fieldText.substr(0, dot));
}

bool NamesNoFile(std::string_view base) {
  return LastPartStart(base) == base.size();
}

bool ReadDrawingBase(const std::string& prompt, std::string& base) {
  base = DrawingBase(ReadField(prompt, NAME_FIELD_LENGTH, -1));
  // The -1 that ReadField returns for Esc has no dot, so DrawingBase passes it on unchanged. By
  // now base is already overwritten.
  if (base == "-1") return false;
  if (NamesNoFile(base)) {
    AskQuestion(NO_NAME);
    WaitAnyKey();
    return false;
  }
  return true;
}

std::vector<std::string> NameCompletions(std::string_view typed, int maxLength) {
  const std::string_view directory = typed.substr(0, LastPartStart(typed));
  const std::string lastPart = UpperCase(typed.substr(directory.size()));
  std::vector<DirectoryEntry> entries = ListDirectory(std::string(directory));
  // Names that differ only in case are ordered by their own spelling, so the order does not depend
  // on how the directory was listed.
  std::sort(entries.begin(), entries.end(), [](const DirectoryEntry& a, const DirectoryEntry& b) {
    const std::string upperA = UpperCase(a.name), upperB = UpperCase(b.name);
    return upperA != upperB ? upperA < upperB : a.name < b.name;
  });
  std::vector<std::string> names;
  for (const DirectoryEntry& entry : entries) {
    if (!Offered(entry, lastPart)) continue;
    std::string name = std::string(directory) + entry.name + (entry.isDirectory ? "\\" : "");
    // The limit counts the typed directories and the closing backslash too.
    if (static_cast<int>(name.size()) <= maxLength) names.push_back(std::move(name));
  }
  return names;
}
