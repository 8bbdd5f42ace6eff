/*
 * Draws the marks over the rendered screen and the magnifier pane beside it, from one shared
 * ViewState. The setters change that state inside ChangeView, which counts a screen change only
 * when the state differs afterwards, and those that affect what the pane should show place it
 * again through FollowFocus. RenderView only reads the state: it renders the screen, then the
 * marks, then the pane from that marked picture, so the marks appear magnified too.
 */
#include "machine/view.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "machine/primitives.h"
#include "machine/screen.h"

ViewState view;

namespace {

using Rgba = std::array<std::uint8_t, RGBA_BYTES>;

constexpr Rgba OUTSIDE = {0, 0, 0, 255};            // pane cells beyond the drawing area
constexpr Rgba FOCUS_OUTLINE = {255, 48, 48, 255};  // around the focus cell
constexpr int CROSS_ARM = 3;

// Applies a change to the view; what a person sees changed when the view did.
template <class Change>
void ChangeView(Change change) {
  // The whole state is compared, so a setter called again with the same values causes no new
  // picture.
  const ViewState before = view;
  change(view);
  if (!(view == before)) MarkScreenChanged();
}

int PaneCells() {
  // At 8 times the pane has 480 / 8 = 60 cells a side. The factors 4 and 16 divide 480 as well, so
  // the cells fill the pane exactly.
  return PANE_SIZE / view.magnification;
}

// The first pane cell along one axis that keeps the focus a quarter of the pane from its edges;
// limit is the number of screen pixels along the axis that the pane may show.
int FollowFocus(int first, int focus, int limit, bool centre) {
  // With 60 cells the margin is 15. From first = 100, a focus of 150 is past 100 + 59 - 15 = 144,
  // so first becomes 150 - 44 = 106 and the focus is again 15 cells from the last one.
  const int cells = PaneCells();
  const int margin = cells / 4;
  if (centre) first = focus - cells / 2;
  if (focus < first + margin) first = focus - margin;
  if (focus > first + cells - 1 - margin) first = focus - (cells - 1 - margin);
  // At the edges of the screen the clamp wins over the margin: with 60 cells across, first stays
  // within 0..580, and a focus at 0 sits in the pane's first cell.
  return std::clamp(first, 0, std::max(0, limit - cells));
}

void FollowFocus(ViewState& state, bool centre) {
  state.paneLeft = FollowFocus(state.paneLeft, state.focusX, SCREEN_WIDTH, centre);
  state.paneTop = FollowFocus(state.paneTop, state.focusY, STATUS_TOP, centre);
}

Rgba PaletteRgba(int colour) {
  Rgba rgba{0, 0, 0, 255};
  PaletteRgb(paletteColour[colour], rgba.data());
  return rgba;
}

std::uint8_t* PixelAt(RgbaImage& image, int x, int y) {
  return &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * RGBA_BYTES];
}

// The marks: a pixel of the drawing area in the colour other than its own.
struct MarkPen {
  RgbaImage& image;
  Rgba colour[2];
  void operator()(int x, int y) const {
    if (x < 0 || x >= SCREEN_WIDTH || y < 0 || y >= STATUS_TOP) return;
    // The colour is chosen from the bitmap, not from the image, so a pixel marked twice keeps the
    // other colour instead of flipping back.
    std::memcpy(PixelAt(image, x, y), colour[1 - ReadPixel(x, y)].data(), RGBA_BYTES);
  }
  // Every other pixel of the outline of the rectangle with these corners, included.
  void DottedRectangle(int x1, int y1, int x2, int y2) const {
    const int left = std::min(x1, x2), right = std::max(x1, x2);
    const int top = std::min(y1, y2), bottom = std::max(y1, y2);
    auto dot = [this](int x, int y) {
      // The dots lie on a chequerboard fixed to the screen, so they keep their places while the
      // rectangle grows.
      if ((x + y) % 2 == 0) (*this)(x, y);
    };
    for (int x = left; x <= right; ++x) {
      dot(x, top);
      dot(x, bottom);
    }
    // The corners are already done with the top and bottom rows.
    for (int y = top + 1; y < bottom; ++y) {
      dot(left, y);
      dot(right, y);
    }
  }
  void Cross(int x, int y) const {
    (*this)(x, y);
    for (int arm = 1; arm <= CROSS_ARM; ++arm) {
      (*this)(x - arm, y);
      (*this)(x + arm, y);
      (*this)(x, y - arm);
      (*this)(x, y + arm);
    }
  }
};

void RenderMarks(RgbaImage& image) {
  const MarkPen pen{image, {PaletteRgba(0), PaletteRgba(1)}};
  switch (view.mark) {
    case MarkShape::NONE:
      return;
    case MarkShape::POINT:
      pen.Cross(view.anchorX, view.anchorY);
      return;
    case MarkShape::RECTANGLE:
      pen.DottedRectangle(view.anchorX, view.anchorY, view.focusX, view.focusY);
      return;
    case MarkShape::LINE:
      // The pen itself is the callback, and it drops points outside the drawing area.
      WalkLine(view.anchorX, view.anchorY, view.focusX, view.focusY, pen);
      return;
    case MarkShape::BLOCK:
      if (view.blockWidth > 0 && view.blockHeight > 0)
        pen.DottedRectangle(view.focusX, view.focusY, view.focusX + view.blockWidth - 1,
                            view.focusY + view.blockHeight - 1);
      return;
  }
}

void FillRect(RgbaImage& image, int left, int top, int width, int height, const Rgba& colour) {
  for (int y = top; y < top + height; ++y) {
    std::uint8_t* pixel = PixelAt(image, left, y);
    for (int x = 0; x < width; ++x, pixel += RGBA_BYTES)
      std::memcpy(pixel, colour.data(), RGBA_BYTES);
  }
}

// The grid between cells: halfway between the two colours, so it shows on both.
Rgba GridColour() {
  const Rgba paper = PaletteRgba(0), ink = PaletteRgba(1);
  Rgba grid{0, 0, 0, 255};
  // The sum is at most 255 + 255 + 1 and is halved as an int, so it does not overflow a byte; 0
  // and 255 give 128.
  for (int i = 0; i < 3; ++i) grid[i] = static_cast<std::uint8_t>((paper[i] + ink[i] + 1) / 2);
  return grid;
}

void RenderPane(RgbaImage& image, const RgbaImage& screen) {
  const int m = view.magnification, cells = PaneCells();
  // The grid is what the cells leave uncovered: each one paints only (m - 1) x (m - 1) of its m x
  // m pixels, so this fill has to come first.
  FillRect(image, SCREEN_WIDTH, 0, PANE_SIZE, PANE_SIZE, GridColour());
  for (int row = 0; row < cells; ++row)
    for (int column = 0; column < cells; ++column) {
      const int x = view.paneLeft + column, y = view.paneTop + row;
      Rgba colour = OUTSIDE;
      if (x < SCREEN_WIDTH && y < STATUS_TOP)
        std::memcpy(colour.data(),
                    &screen.pixels[(static_cast<std::size_t>(y) * screen.width + x) * RGBA_BYTES],
                    RGBA_BYTES);
      FillRect(image, SCREEN_WIDTH + column * m, row * m, m - 1, m - 1, colour);
    }
  if (!view.focusShown) return;
  const int column = view.focusX - view.paneLeft, row = view.focusY - view.paneTop;
  // The pane stops at the edge of the drawing area, so a focus on the status line can lie outside
  // it and gets no outline.
  if (column < 0 || column >= cells || row < 0 || row >= cells) return;
  // The outline lies on the grid lines around the cell and inside the pane.
  const int left = std::max(SCREEN_WIDTH + column * m - 1, SCREEN_WIDTH);
  // At 8 times, row 2 gives top = 15 and bottom = 23, the grid lines on either side of the cell's
  // pixels 16..22. Row 0 has no grid line above it, so the outline covers the cell's own first
  // pixel row.
  const int top = std::max(row * m - 1, 0);
  const int right = SCREEN_WIDTH + column * m + m - 1, bottom = row * m + m - 1;
  FillRect(image, left, top, right - left + 1, 1, FOCUS_OUTLINE);
  FillRect(image, left, bottom, right - left + 1, 1, FOCUS_OUTLINE);
  FillRect(image, left, top, 1, bottom - top + 1, FOCUS_OUTLINE);
  FillRect(image, right, top, 1, bottom - top + 1, FOCUS_OUTLINE);
}

}  // namespace

void SetViewFocus(int x, int y) {
  ChangeView([x, y](ViewState& state) {
    // Read before focusShown is set: the pane is centred only when the focus first appears, and
    // later moves shift it no more than the margin needs.
    const bool appears = !state.focusShown;
    state.focusShown = true;
    state.focusX = x;
    state.focusY = y;
    FollowFocus(state, appears);
  });
}

void MarkFromAnchor(MarkShape shape, int x, int y) {
  ChangeView([shape, x, y](ViewState& state) {
    state.mark = shape;
    state.anchorX = x;
    state.anchorY = y;
  });
}

void MarkBlockAtFocus(int width, int height) {
  ChangeView([width, height](ViewState& state) {
    // Only the size is stored. The corner is taken from the focus at rendering, so the block
    // travels with the cursor.
    state.mark = MarkShape::BLOCK;
    state.blockWidth = width;
    state.blockHeight = height;
  });
}

void ClearViewMarks() {
  ChangeView([](ViewState& state) {
    state.mark = MarkShape::NONE;
    state.anchorX = state.anchorY = state.blockWidth = state.blockHeight = 0;
  });
}

void SetMagnifier(bool on) {
  ChangeView([on](ViewState& state) {
    // Switching on a magnifier that is already on leaves the pane where it is.
    if (on && !state.magnifierOn) FollowFocus(state, true);
    state.magnifierOn = on;
  });
}

bool SetMagnification(int factor) {
  if (std::find(std::begin(MAGNIFICATIONS), std::end(MAGNIFICATIONS), factor) ==
      std::end(MAGNIFICATIONS))
    return false;
  ChangeView([factor](ViewState& state) {
    state.magnification = factor;
    // The factor must be set first: FollowFocus reads it from view through PaneCells, and state
    // refers to that same view.
    FollowFocus(state, true);
  });
  return true;
}

void CycleMagnification() {
  const auto* current =
      std::find(std::begin(MAGNIFICATIONS), std::end(MAGNIFICATIONS), view.magnification);
  // 8 goes on to 16, and 16 wraps to 4; a factor that is not in the list also gives 4.
  const auto* next = current == std::end(MAGNIFICATIONS) || current + 1 == std::end(MAGNIFICATIONS)
                         ? std::begin(MAGNIFICATIONS)
                         : current + 1;
  SetMagnification(*next);
}

int ViewWidth() {
  // Depends on the magnifier alone: on the text screen it can still be 640 + 480 = 1120, though
  // RenderView's image is then 640 wide.
  return view.magnifierOn ? SCREEN_WIDTH + PANE_SIZE : SCREEN_WIDTH;
}

void RenderView(RgbaImage& image, bool textCursorLit) {
  if (!graphicsScreen) {
    RenderScreen(image, textCursorLit);
    return;
  }
  if (!view.magnifierOn) {
    RenderScreen(image, textCursorLit);
    RenderMarks(image);
    return;
  }
  // Static, so that the pixel buffer is kept between calls; calls must therefore not overlap.
  static RgbaImage screen;
  RenderScreen(screen, textCursorLit);
  RenderMarks(screen);
  image.width = SCREEN_WIDTH + PANE_SIZE;
  image.height = SCREEN_HEIGHT;
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * RGBA_BYTES);
  const std::size_t screenRow = static_cast<std::size_t>(SCREEN_WIDTH) * RGBA_BYTES;
  for (int y = 0; y < SCREEN_HEIGHT; ++y)
    std::memcpy(PixelAt(image, 0, y), &screen.pixels[y * screenRow], screenRow);
  RenderPane(image, screen);
}
