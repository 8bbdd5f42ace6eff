#pragma once
// The ten fill patterns of the fill tool, one per digit: one byte per pixel row of 8 pixels,
// bit 7 the leftmost, repeated over the screen from the origin.
#include <array>
#include <cstdint>
#include <span>

inline constexpr std::uint8_t TILE_0[] = {255};
inline constexpr std::uint8_t TILE_1[] = {85, 85};
inline constexpr std::uint8_t TILE_2[] = {136, 34};
inline constexpr std::uint8_t TILE_3[] = {136, 0, 34, 0};
inline constexpr std::uint8_t TILE_4[] = {16, 0, 1, 0};
inline constexpr std::uint8_t TILE_5[] = {0, 84, 0};
inline constexpr std::uint8_t TILE_6[] = {195, 0, 24, 0};
inline constexpr std::uint8_t TILE_7[] = {231, 0, 51, 0};
inline constexpr std::uint8_t TILE_8[] = {204, 204, 0, 51, 51, 0};
inline constexpr std::uint8_t TILE_9[] = {219};

inline constexpr std::array<std::span<const std::uint8_t>, 10> FILL_TILES = {
    TILE_0, TILE_1, TILE_2, TILE_3, TILE_4, TILE_5, TILE_6, TILE_7, TILE_8, TILE_9};
