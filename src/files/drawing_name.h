#pragma once
// The base name of a drawing pair, as typed into the name field of save and retrieve.
#include <string>
#include <string_view>

// The base that the field's text names: the text up to the first "." of its last part, so that
// a typed extension is dropped and the directories before it are kept (.\PICS\H4.DRW gives
// .\PICS\H4, A:\V1.2\X gives A:\V1.2\X). Backslashes, slashes and the colon of a drive (A:) end a
// part.
std::string DrawingBase(std::string_view fieldText);
// Whether the base names no file: its last part is empty (an empty field, only an extension
// such as .DRW, or only a directory).
bool NamesNoFile(std::string_view base);

// Asks for the base with the name field after the prompt. Returns false for Esc (or a base
// typed as -1), and for a base that names no file, which is said on the status line and waited
// on before the caller gives up as it does for Esc.
bool ReadDrawingBase(const std::string& prompt, std::string& base);
