#include "files/drawing_name.h"

#include <cctype>

#include "dialogue/read_field.h"
#include "dialogue/status_line.h"

namespace {

constexpr int NAME_FIELD_LENGTH = 50;
constexpr const char* NO_NAME = "A name is needed...ABORTING..press any key";

// Where the last part of a name begins: after its last directory separator, or after the drive
// (a letter and a colon) that begins it. Any other colon is part of a name (LPT1:.DRW).
std::size_t LastPartStart(std::string_view name) {
  const std::size_t separator = name.find_last_of("\\/");
  if (separator != std::string_view::npos) return separator + 1;
  const bool drive =
      name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]));
  return drive ? 2 : 0;
}

}  // namespace

std::string DrawingBase(std::string_view fieldText) {
  const std::size_t start = LastPartStart(fieldText);
  const std::size_t dot = fieldText.find('.', start);
  return std::string(fieldText.substr(0, dot));
}

bool NamesNoFile(std::string_view base) {
  return LastPartStart(base) == base.size();
}

bool ReadDrawingBase(const std::string& prompt, std::string& base) {
  base = DrawingBase(ReadField(prompt, NAME_FIELD_LENGTH, -1));
  if (base == "-1") return false;
  if (NamesNoFile(base)) {
    AskQuestion(NO_NAME);
    WaitAnyKey();
    return false;
  }
  return true;
}
