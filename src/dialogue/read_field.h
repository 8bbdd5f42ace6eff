#pragma once
// The text-entry field on the status line.
#include <string>

// Returns the text, upper-cased, or "-1" for Esc.
std::string ReadField(const std::string& prompt, int maxLength, int freeText);
