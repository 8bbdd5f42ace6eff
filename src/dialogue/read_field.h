#pragma once
// The text-entry field on the status line.
#include <string>

// Returns the text the field shows, without blanks and upper-cased, or "-1" for Esc. Save and
// retrieve take the base of a drawing name from it (DrawingBase).
std::string ReadField(const std::string& prompt, int maxLength, int freeText);
