#pragma once
// The work space of FillRegion, and the fill with a work space of the caller's (for tests).
#include <cstddef>
#include <cstdint>
#include <span>

// A pending run is one 32-bit word (row, first x, last x). Every run enters the work space at
// most once, and a screen of 640 x 480 pixels has at most 320 runs per row, so a work space of
// 153,600 runs (600 KiB, held for the whole run of the program) never runs out.
constexpr std::size_t FILL_WORK_SPACE_RUNS = 320 * 480;

// FillRegion with the given work space. Runs out of it: what is filled stays, error 7.
void FillRegionInWorkSpace(int x, int y, std::span<const std::uint8_t> tile,
                           std::span<std::uint32_t> workSpace);
