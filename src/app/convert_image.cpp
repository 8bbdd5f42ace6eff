#include "app/convert_image.h"

#include <algorithm>
#include <cmath>

namespace {

void SetInk(Bitmap& picture, int x, int y) {
  picture.rows[static_cast<std::size_t>(y) * picture.RowBytes() + x / 8] |=
      static_cast<std::uint8_t>(0x80 >> (x % 8));
}

bool Ink(const Bitmap& picture, int x, int y) {
  return (picture.rows[static_cast<std::size_t>(y) * picture.RowBytes() + x / 8] >> (7 - x % 8)) &
         1;
}

// The share of each source pixel in each of count cells that cover the source's length.
struct Cover {
  int first = 0;               // the first source pixel of the cell
  std::vector<double> shares;  // of that pixel and the ones after it
};

std::vector<Cover> Covers(int length, int count) {
  std::vector<Cover> cells(count);
  const double step = static_cast<double>(length) / count;
  for (int i = 0; i < count; ++i) {
    const double from = i * step, to = (i + 1) * step;
    Cover& cell = cells[i];
    cell.first = static_cast<int>(from);
    for (int p = cell.first; p < length && p < to; ++p)
      cell.shares.push_back((std::min<double>(p + 1, to) - std::max<double>(p, from)) / step);
  }
  return cells;
}

// The 8x8 Bayer matrix: the order in which the cells of a tile turn to paper as it lightens.
constexpr int BAYER[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21},
};

}  // namespace

GreyImage FitWithin(const GreyImage& image, int width, int height) {
  if (image.width <= width && image.height <= height) return image;
  const double scale = std::min(static_cast<double>(width) / image.width,
                                static_cast<double>(height) / image.height);
  GreyImage fitted;
  fitted.width = std::clamp(static_cast<int>(std::lround(image.width * scale)), 1, width);
  fitted.height = std::clamp(static_cast<int>(std::lround(image.height * scale)), 1, height);
  const std::vector<Cover> columns = Covers(image.width, fitted.width);
  const std::vector<Cover> rows = Covers(image.height, fitted.height);
  // Columns first, into one row of sums per source row, then rows.
  std::vector<double> across(static_cast<std::size_t>(fitted.width) * image.height);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < fitted.width; ++x) {
      double sum = 0;
      const Cover& c = columns[x];
      for (std::size_t k = 0; k < c.shares.size(); ++k)
        sum += c.shares[k] * image.grey[static_cast<std::size_t>(y) * image.width + c.first + k];
      across[static_cast<std::size_t>(y) * fitted.width + x] = sum;
    }
  fitted.grey.resize(static_cast<std::size_t>(fitted.width) * fitted.height);
  for (int y = 0; y < fitted.height; ++y)
    for (int x = 0; x < fitted.width; ++x) {
      double sum = 0;
      const Cover& r = rows[y];
      for (std::size_t k = 0; k < r.shares.size(); ++k)
        sum += r.shares[k] * across[(r.first + k) * fitted.width + x];
      fitted.grey[static_cast<std::size_t>(y) * fitted.width + x] =
          static_cast<std::uint8_t>(std::clamp(std::lround(sum), 0L, 255L));
    }
  return fitted;
}

Bitmap InkOfGrey(const GreyImage& image, GreyToInk method, int threshold) {
  Bitmap picture;
  picture.width = image.width;
  picture.height = image.height;
  picture.rows.assign(static_cast<std::size_t>(picture.RowBytes()) * picture.height, 0);
  auto grey = [&](int x, int y) {
    return image.grey[static_cast<std::size_t>(y) * image.width + x];
  };
  if (method == GreyToInk::FLOYD) {
    // The error of this row and of the next, one place of margin at either end.
    std::vector<double> here(image.width + 2, 0.0), next(image.width + 2, 0.0);
    for (int y = 0; y < image.height; ++y) {
      std::fill(next.begin(), next.end(), 0.0);
      for (int x = 0; x < image.width; ++x) {
        const double wanted = grey(x, y) + here[x + 1];
        const double shown = wanted < 128 ? 0 : 255;
        if (shown == 0) SetInk(picture, x, y);
        const double error = wanted - shown;
        here[x + 2] += error * 7 / 16;
        next[x] += error * 3 / 16;
        next[x + 1] += error * 5 / 16;
        next[x + 2] += error * 1 / 16;
      }
      std::swap(here, next);
    }
    return picture;
  }
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      // A cell of Bayer rank r is ink below the grey 4r + 2: black inks every cell of a tile,
      // white none, a flat 50% grey half of them.
      const int level = method == GreyToInk::ORDERED ? 4 * BAYER[y % 8][x % 8] + 2 : threshold;
      if (grey(x, y) < level) SetInk(picture, x, y);
    }
  return picture;
}

void Invert(Bitmap& picture) {
  for (std::uint8_t& b : picture.rows) b = static_cast<std::uint8_t>(~b);
  picture.ClearPadding();
}

Bitmap Enlarge(const Bitmap& picture, int factor) {
  if (factor == 1) return picture;
  Bitmap large;
  large.width = picture.width * factor;
  large.height = picture.height * factor;
  large.rows.assign(static_cast<std::size_t>(large.RowBytes()) * large.height, 0);
  for (int y = 0; y < large.height; ++y)
    for (int x = 0; x < large.width; ++x)
      if (Ink(picture, x / factor, y / factor)) SetInk(large, x, y);
  return large;
}
