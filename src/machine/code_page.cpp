/*
 * Converts between Unicode, UTF-8 and code page 437, taking codes below 128 unchanged and
 * searching a table for the rest.
 */
#include "machine/code_page.h"

#include "machine/text.h"

int Cp437Code(char32_t codePoint) {
  if (codePoint < 128) return static_cast<int>(codePoint);
  for (int code = 128; code < 256; ++code)
    if (CP437_UNICODE[code] == codePoint) return code;
  return -1;
}

int NextUtf8Cp437(std::string_view text, std::size_t& i) {
  const unsigned char lead = static_cast<unsigned char>(text[i++]);
  if (lead < 0x80) return lead;
  // Counts the continuation bytes that the lead byte announces; a stray continuation byte gives
  // -1.
  int more = lead >= 0xF8 ? -1 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (more < 0) return -1;
  char32_t codePoint = lead & (0x3F >> more);
  for (; more > 0; --more) {
    // The byte that fails here is not consumed, so the next call starts with it.
    if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return -1;
    codePoint = (codePoint << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
  }
  return Cp437Code(codePoint);
}

// Writes at most three bytes, so cp must not exceed 0xFFFF. 0xE9 becomes 0xC3 0xA9.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}
