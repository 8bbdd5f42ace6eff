#pragma once
// The names of drawing pairs as typed into the name field of save and retrieve: the base a
// field's text names, and the names Tab offers for the text typed so far.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Where the last part of a name begins: after its last backslash or slash, or after the drive
// (a letter and a colon) that begins it. Any other colon is part of a name (LPT1:.DRW).
std::size_t LastPartStart(std::string_view name);

// The base that the field's text names: the text up to the first "." of its last part, so that
// a typed extension is dropped and the directories before it are kept (.\PICS\H4.DRW gives
// .\PICS\H4, A:\V1.2\X gives A:\V1.2\X).
std::string DrawingBase(std::string_view fieldText);
// Whether the base names no file: its last part is empty (an empty field, only an extension
// such as .DRW, or only a directory).
bool NamesNoFile(std::string_view base);

// Asks for the base with the name field after the prompt. Returns false for Esc (or a base
// typed as -1), and for a base that names no file, which is said on the status line and waited
// on before the caller gives up as it does for Esc.
bool ReadDrawingBase(const std::string& prompt, std::string& base);

// What Tab offers for the text typed so far: the drawing files (.DRW in any case) and the
// sub-directories (followed by "\") of the directory the text names, whose names begin with the
// text's last part in any case, in name order. Each is the text's directories as typed, then
// the entry's name as the directory holds it. Left out are names longer than maxLength, names
// the field cannot give back whole (a blank, a character outside printable ASCII, a drawing
// file with a "." before its extension) and hidden entries, unless the last part begins with
// ".".
std::vector<std::string> NameCompletions(std::string_view typed, int maxLength);
