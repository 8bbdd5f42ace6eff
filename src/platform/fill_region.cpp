// The tiled fill: a scanline fill over runs of background pixels, worked on 64-pixel words of
// the packed bitmap. While it runs, every pixel of the region found so far is set in the
// bitmap, which marks it as visited; a tile with background bits is laid over the region at
// the end, from copies of the rows as they were before the fill.
#include "platform/fill_region.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "platform/errors.h"
#include "platform/primitives.h"
#include "platform/screen.h"

namespace {

constexpr int WORDS_PER_ROW = SCREEN_WIDTH / 64;
constexpr int LAST_X = SCREEN_WIDTH - 1;
constexpr std::size_t MAX_TILE_BYTES = 64;

std::uint32_t fillWorkSpace[FILL_WORK_SPACE_RUNS];
std::uint8_t savedRows[SCREEN_HEIGHT][BYTES_PER_ROW];
bool rowSaved[SCREEN_HEIGHT];

std::uint8_t* Row(int y) {
  return screenBitmap + y * BYTES_PER_ROW;
}

// Word w of a row in pixel order: bit 63 is the leftmost of its 64 pixels.
std::uint64_t RowWord(const std::uint8_t* row, int w) {
  std::uint64_t word;
  std::memcpy(&word, row + 8 * w, sizeof word);
  if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
  return word;
}
// The pixels of x's word from x on, and up to x.
std::uint64_t FromMask(int x) {
  return ~std::uint64_t{0} >> (x & 63);
}
std::uint64_t UpToMask(int x) {
  return ~std::uint64_t{0} << (63 - (x & 63));
}

// The first background pixel in from..to, or -1.
int FindFree(const std::uint8_t* row, int from, int to) {
  int w = from >> 6;
  std::uint64_t free = ~RowWord(row, w) & FromMask(from);
  while (free == 0) {
    if (++w > to >> 6) return -1;
    free = ~RowWord(row, w);
  }
  const int x = w * 64 + std::countl_zero(free);
  return x <= to ? x : -1;
}

// The last pixel of the background run through x.
int RunEnd(const std::uint8_t* row, int x) {
  int w = x >> 6;
  std::uint64_t set = RowWord(row, w) & FromMask(x);
  while (set == 0) {
    if (++w == WORDS_PER_ROW) return LAST_X;
    set = RowWord(row, w);
  }
  return w * 64 + std::countl_zero(set) - 1;
}

// The first pixel of the background run through x.
int RunStart(const std::uint8_t* row, int x) {
  int w = x >> 6;
  std::uint64_t set = RowWord(row, w) & UpToMask(x);
  while (set == 0) {
    if (--w < 0) return 0;
    set = RowWord(row, w);
  }
  return w * 64 + 64 - std::countr_zero(set);
}

bool IsBorder(const std::uint8_t* row, int x) {
  return x < 0 || x > LAST_X || ((row[x >> 3] >> (7 - (x & 7))) & 1);
}

std::uint64_t LoadWord(const std::uint8_t* row, int w) {
  std::uint64_t word;
  std::memcpy(&word, row + 8 * w, sizeof word);
  return word;
}
void StoreWord(std::uint8_t* row, int w, std::uint64_t word) {
  std::memcpy(row + 8 * w, &word, sizeof word);
}
bool RowIsEmpty(const std::uint8_t* row) {
  std::uint64_t drawn = 0;
  for (int w = 0; w < WORDS_PER_ROW; ++w) drawn |= LoadWord(row, w);
  return drawn == 0;
}

std::uint64_t MemoryOrder(std::uint64_t pixelOrder) {
  if constexpr (std::endian::native == std::endian::little) return __builtin_bswap64(pixelOrder);
  return pixelOrder;
}

// A run x0..x1 as masks of its words in memory order, to test and set it a word at a time.
class RunMasks {
 public:
  RunMasks(int x0, int x1) : x0_(x0), x1_(x1), w0_(x0 >> 6), w1_(x1 >> 6) {
    for (int w = w0_; w <= w1_; ++w) {
      std::uint64_t mask = ~std::uint64_t{0};
      if (w == w0_) mask &= FromMask(x0);
      if (w == w1_) mask &= UpToMask(x1);
      masks_[w] = MemoryOrder(mask);
    }
    // A narrow run (a corridor) lies with the pixels beside it in one word: one test per row.
    narrow_ = x0 > 0 && x1 < LAST_X && (x0 - 1) >> 6 == (x1 + 1) >> 6;
    if (narrow_) {
      const std::uint64_t beside = FromMask(x0 - 1) & ~FromMask(x0);
      borders_ = MemoryOrder(beside | (UpToMask(x1 + 1) & ~UpToMask(x1)));
    }
  }

  bool IsFullWidth() const { return x0_ == 0 && x1_ == LAST_X; }

  // True when the run is a whole background run of the row: free, with a border on both sides.
  bool IsNarrow() const { return narrow_; }
  int FirstWord() const { return w0_; }
  std::uint64_t FirstMask() const { return masks_[w0_]; }
  std::uint64_t Borders() const { return borders_; }

  bool IsWholeRunOf(const std::uint8_t* row) const {
    if (!IsBorder(row, x0_ - 1) || !IsBorder(row, x1_ + 1)) return false;
    std::uint64_t drawn = 0;
    for (int w = w0_; w <= w1_; ++w) drawn |= LoadWord(row, w) & masks_[w];
    return drawn == 0;
  }

  void SetIn(std::uint8_t* row) const {
    for (int w = w0_; w <= w1_; ++w) StoreWord(row, w, LoadWord(row, w) | masks_[w]);
  }

 private:
  int x0_, x1_, w0_, w1_;
  std::uint64_t masks_[WORDS_PER_ROW];
  bool narrow_;
  std::uint64_t borders_ = 0;  // the pixels beside a narrow run
};

void SetRun(std::uint8_t* row, int x0, int x1) {
  const int w0 = x0 >> 6, w1 = x1 >> 6;
  if (w0 == w1) {
    StoreWord(row, w0, LoadWord(row, w0) | MemoryOrder(FromMask(x0) & UpToMask(x1)));
    return;
  }
  StoreWord(row, w0, LoadWord(row, w0) | MemoryOrder(FromMask(x0)));
  for (int w = w0 + 1; w < w1; ++w) StoreWord(row, w, ~std::uint64_t{0});
  StoreWord(row, w1, LoadWord(row, w1) | MemoryOrder(UpToMask(x1)));
}

class Fill {
 public:
  Fill(std::span<std::uint32_t> workSpace, bool patterned)
      : pending_(workSpace), patterned_(patterned) {}

  // Fills the region through the background pixel (x, y). False: the work space ran out.
  bool Run(int x, int y) {
    const std::uint8_t* row = Row(y);
    if (!MarkAndPush(y, RunStart(row, x), RunEnd(row, x))) return false;
    while (count_ > 0) {
      const std::uint32_t run = pending_[--count_];
      if (!Spread(static_cast<int>(run >> 20), (run >> 10) & 1023, run & 1023)) return false;
    }
    return true;
  }

 private:
  // Takes the run y, x0..x1 into the region and keeps it to be spread from.
  bool MarkAndPush(int y, int x0, int x1) {
    Mark(y, x0, x1);
    if (count_ == pending_.size()) return false;
    pending_[count_++] = static_cast<std::uint32_t>(y) << 20 |
                         static_cast<std::uint32_t>(x0) << 10 | static_cast<std::uint32_t>(x1);
    return true;
  }

  void Mark(int y, int x0, int x1) {
    SaveRow(y);
    SetRun(Row(y), x0, x1);
  }

  void SaveRow(int y) {
    if (!patterned_ || rowSaved[y]) return;
    std::memcpy(savedRows[y], Row(y), BYTES_PER_ROW);
    rowSaved[y] = true;
  }

  // From a run across the whole row, the empty rows that follow in direction d are taken as one
  // block. Returns the last row taken (y when none).
  int TakeEmptyRows(int y, int d) {
    int r = y;
    while (r + d >= 0 && r + d < SCREEN_HEIGHT && RowIsEmpty(Row(r + d))) r += d;
    if (r == y) return y;
    const int first = std::min(y + d, r);
    const int count = std::abs(r - y);
    const auto bytes = static_cast<std::size_t>(count * BYTES_PER_ROW);
    if (patterned_) {  // an empty row has not been changed by the fill, so it is not saved yet
      std::memcpy(savedRows[first], Row(first), bytes);
      std::fill(rowSaved + first, rowSaved + first + count, true);
    }
    std::memset(Row(first), 0xFF, bytes);
    return r;
  }

  // From a narrow run, the rows that follow in direction d with the same run between borders.
  // The masks are passed by value so that they stay in registers while the rows are written.
  int TakeNarrowRuns(int y, int d, int w, std::uint64_t mask, std::uint64_t borders) {
    const bool patterned = patterned_;
    int r = y;
    for (int next = y + d; next >= 0 && next < SCREEN_HEIGHT; next += d) {
      std::uint8_t* row = Row(next);
      const std::uint64_t word = LoadWord(row, w);
      if ((word & (mask | borders)) != borders) break;
      if (patterned) SaveRow(next);
      StoreWord(row, w, word | mask);
      r = next;
    }
    return r;
  }

  // Takes in the background runs above and below the region run y, x0..x1 that touch it.
  bool Spread(int y, int x0, int x1) {
    const RunMasks run(x0, x1);
    for (const int d : {-1, 1}) {
      // Rows whose run lies exactly under this one (the inside of a rectangle, a corridor)
      // are taken in a tight loop; the last of them is spread from as usual.
      int r = y;
      if (run.IsFullWidth()) {
        r = TakeEmptyRows(y, d);
      } else if (run.IsNarrow()) {
        r = TakeNarrowRuns(y, d, run.FirstWord(), run.FirstMask(), run.Borders());
      } else {
        while (r + d >= 0 && r + d < SCREEN_HEIGHT && run.IsWholeRunOf(Row(r + d))) {
          r += d;
          SaveRow(r);
          run.SetIn(Row(r));
        }
      }
      if (r != y) {
        if (!MarkAndPush(r, x0, x1)) return false;
        continue;
      }
      const int ny = y + d;
      if (ny < 0 || ny >= SCREEN_HEIGHT) continue;
      const std::uint8_t* row = Row(ny);
      for (int nx = x0; nx <= x1;) {
        nx = FindFree(row, nx, x1);
        if (nx < 0) break;
        const int end = RunEnd(row, nx);
        if (!MarkAndPush(ny, RunStart(row, nx), end)) return false;
        nx = end + 2;
      }
    }
    return true;
  }

  std::span<std::uint32_t> pending_;
  std::size_t count_ = 0;
  bool patterned_;
};

// Every saved row becomes its old self plus the tile's colour-1 pixels in the region.
void LayTile(std::span<const std::uint8_t> tile) {
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    if (!rowSaved[y]) continue;
    const std::uint8_t pattern = tile[static_cast<std::size_t>(y) % tile.size()];
    std::uint8_t* row = Row(y);
    for (int b = 0; b < BYTES_PER_ROW; ++b)
      row[b] = static_cast<std::uint8_t>(savedRows[y][b] | (row[b] & pattern));
    rowSaved[y] = false;
  }
}

}  // namespace

void FillRegionInWorkSpace(int x, int y, std::span<const std::uint8_t> tile,
                           std::span<std::uint32_t> workSpace) {
  if (tile.empty() || tile.size() > MAX_TILE_BYTES) {
    ReportError(ERR_ILLEGAL_FUNCTION);
    return;
  }
  if (ReadPixel(x, y) != 0) return;  // off the screen or on a drawn pixel
  bool patterned = false;
  for (const std::uint8_t byte : tile) patterned = patterned || byte != 0xFF;
  const bool complete = Fill(workSpace, patterned).Run(x, y);
  if (patterned) LayTile(tile);
  if (!complete) ReportError(ERR_OUT_OF_MEMORY);
}

void FillRegion(int x, int y, std::span<const std::uint8_t> tile) {
  FillRegionInWorkSpace(x, y, tile, fillWorkSpace);
}
