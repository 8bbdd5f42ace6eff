#pragma once
// Code page 437, the characters of both screens, and UTF-8, the text of key scripts, typed text
// and the text the headless runner writes.
#include <cstddef>
#include <string>
#include <string_view>

// The code-page-437 code of a Unicode character; -1 when it has none.
int Cp437Code(char32_t codePoint);
// Decodes the UTF-8 character at text[i] and moves i past it; returns its code-page-437 code,
// or -1 for a character without one or a malformed sequence (of which one byte is taken).
int NextUtf8Cp437(std::string_view text, std::size_t& i);
void AppendUtf8(std::string& out, char32_t codePoint);
