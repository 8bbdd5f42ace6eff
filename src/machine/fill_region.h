#pragma once
// The tiled fill of a region, drawn straight into the screen bitmap.
#include <cstddef>
#include <cstdint>
#include <span>

// The work space holds the 64-pixel row words whose rows above and below are still to be looked
// at, one 32-bit entry each. A word is held at most once at a time, and the screen has 10 words
// per row, so a work space of 4,800 entries (19 KiB, held for the whole run of the program)
// never runs out.
constexpr std::size_t FILL_WORK_SPACE_WORDS = 10 * 480;

// Fills the region of background pixels around (x, y) with the tile, one byte per row of 8
// pixels repeated across and down.
void FillRegion(int x, int y, std::span<const std::uint8_t> tile);
// FillRegion with the given work space. Runs out of it: what is filled stays, error 7.
void FillRegionInWorkSpace(int x, int y, std::span<const std::uint8_t> tile,
                           std::span<std::uint32_t> workSpace);
