#pragma once
// The drawing as a file keeps it: the file named by the last save or retrieve, and the drawing
// area that file gives back, which the area is compared with for changes not saved. Before any
// save or retrieve that is the blank area of the start.
#include <cstdint>
#include <span>
#include <string>

#include "machine/drawing_status.h"

// After a save or retrieve of the whole drawing area: the file holds the area as it is now.
void KeepScreenFile(const std::string& fileName);
// After a save or retrieve of a block: the file holds the block image with its top-left pixel
// at (x, y), and nothing else of the area.
void KeepBlockFile(const std::string& fileName, int x, int y, std::span<const std::uint8_t> image);

// The file's name (its last part) and whether the drawing area, with the sketch cursor's sprite
// taken off it where that stands, differs from what the file holds. Nothing differs while the
// text screen is shown.
DrawingStatus KeptDrawingStatus();
