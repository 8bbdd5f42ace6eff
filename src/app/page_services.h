#pragma once
// What the browser page asks of the program beside its keys: the rescue when the page goes away,
// pictures and drawings opened into the drawing directory, the picture as pixels to download, and
// the printer's sheets to show. Each runs between two keys, while the program waits for one, and
// reads or writes the files of the current directory.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "machine/render.h"
#include "platform/grey_image.h"
#include "platform/paper.h"

// Keeps a drawing with changes not saved (CurrentDrawingStatus) as the rescue pair (RESCUE.DRW
// with RESCUE.K, or the first free of RESCUE1, RESCUE2, ...) in the current directory; true when
// one was written.
bool RescueUnsavedDrawing();

// A picture as a drawing pair in the current directory, converted as `sorvane convert` does
// with --fit: scaled down to the drawing area when larger, ink where it is darker than 128.
// base is the file name the picture came with; the pair's base is made of its letters and
// digits, upper case, at most 8. Returns the name of the drawing file written, or "" with the
// reason in problem.
std::string OpenPicture(const std::string& base, const GreyImage& picture, std::string& problem);
// The grey picture of RGBA pixels (a PNG the browser has decoded), as the PNG reader makes it.
GreyImage GreyOfRgba(int width, int height, std::span<const std::uint8_t> rgba);
// A drawing file and its companion (empty when the user gave none) put into the current
// directory under their own names, after retrieve has been shown to be able to read them.
// Returns false with the reason in problem; nothing is written then.
bool OpenDrawing(const std::string& drawingName, std::span<const std::uint8_t> drawing,
                 const std::string& companionName, std::span<const std::uint8_t> companion,
                 std::string& problem);

// The drawing area as it stands (640 x 472), in paper colours (ink black on white) or in the
// screen's colours; the cursor sprite, which stands in it while the program waits, is left in.
RgbaImage DrawingAreaRgba(bool paperColours);

// The sheets that the printer bytes of the file, from byte offset on, put on US Letter paper,
// inked at dpi as `sorvane print` inks them; at least one (blank) when there are bytes.
std::vector<InkedSheet> PrintedSheets(const std::string& path, std::size_t offset, int dpi);
