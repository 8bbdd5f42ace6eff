// The view drawn over and beside the picture: marks and the magnifier pane.
#include "machine/view.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "machine/primitives.h"
#include "machine/screen.h"

namespace {

// Three different bytes, so a mixed-up channel order shows wherever colour 0 is compared.
constexpr std::int32_t PAPER = 10 + 256 * 20 + 65536 * 30;

// The bitmap, the palette and the view are globals that outlive a test, so SetUp puts them into a
// known state each time. A test then changes them, calls RenderView and compares At with Colour;
// At is meaningful only after a render.
class ViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnterGraphicsScreen();
    paletteColour[0] = PAPER;
    view = ViewState{};
  }
  // The RGB of a pixel of the rendered view.
  std::vector<int> At(int x, int y) const {
    // Four bytes a pixel, of which the fourth is not compared. The row length comes from the
    // image, so with the pane shown an x from SCREEN_WIDTH on reads the pane.
    const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
    return {p[0], p[1], p[2]};
  }
  std::vector<int> Colour(int colour) const {
    std::uint8_t rgb[3];
    PaletteRgb(paletteColour[colour], rgb);
    return {rgb[0], rgb[1], rgb[2]};
  }
  RgbaImage image;
};

TEST_F(ViewTest, MarksAreDrawnInTheInvertedColourAndNeverIntoTheBitmap) {
  SetPixel(100, 50);  // ink under the rectangle's corner
  std::vector<std::uint8_t> before(screenBitmap, screenBitmap + SCREEN_BYTES);
  SetViewFocus(110, 56);
  MarkFromAnchor(MarkShape::RECTANGLE, 100, 50);
  RenderView(image, false);
  EXPECT_EQ(image.width, SCREEN_WIDTH);
  // Marks are dotted where x + y is even: 100 + 50 is, and the ink there turns to paper.
  EXPECT_EQ(At(100, 50), Colour(0));  // inverted ink
  EXPECT_EQ(At(101, 50), Colour(0));  // every other pixel: (101 + 50) is odd, not dotted
  EXPECT_EQ(At(102, 50), Colour(1));
  EXPECT_EQ(At(110, 56), Colour(1));  // the corner at the focus
  // 104 + 52 is even too, so this pixel stays paper only because the rectangle is an outline.
  EXPECT_EQ(At(104, 52), Colour(0));  // inside: untouched
  EXPECT_EQ(std::memcmp(before.data(), screenBitmap, SCREEN_BYTES), 0);
}

TEST_F(ViewTest, ALineMarkHasThePixelsTheLineWillHave) {
  SetViewFocus(30, 17);
  MarkFromAnchor(MarkShape::LINE, 3, 5);
  // The mark is rendered before the line goes into the bitmap; afterwards it would invert the
  // line's own ink.
  RenderView(image, false);
  DrawLine(3, 5, 30, 17, 1);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) EXPECT_EQ(At(x, y), Colour(ReadPixel(x, y))) << x << "," << y;
}

TEST_F(ViewTest, PointCrossAndBlockOutline) {
  SetViewFocus(200, 100);
  MarkFromAnchor(MarkShape::POINT, 50, 60);
  RenderView(image, false);
  // The centre and the tips of the four arms, each three pixels away.
  for (const auto& [x, y] :
       std::initializer_list<std::pair<int, int>>{{50, 60}, {47, 60}, {53, 60}, {50, 57}, {50, 63}})
    EXPECT_EQ(At(x, y), Colour(1)) << x << "," << y;
  EXPECT_EQ(At(51, 61), Colour(0));
  MarkBlockAtFocus(10, 4);
  RenderView(image, false);
  EXPECT_EQ(At(50, 60), Colour(0));  // the cross went with the new mark
  EXPECT_EQ(At(200, 100), Colour(1));
  // The block starts at the focus, so its last pixel is 200 + 10 - 1, 100 + 4 - 1.
  EXPECT_EQ(At(209, 103), Colour(1));
  EXPECT_EQ(At(210, 104), Colour(0));  // just outside the block
  ClearViewMarks();
  RenderView(image, false);
  EXPECT_EQ(At(200, 100), Colour(0));
}

TEST_F(ViewTest, MarksStayOffTheStatusLine) {
  SetViewFocus(20, 479);
  MarkFromAnchor(MarkShape::RECTANGLE, 0, 470);
  RenderView(image, false);
  EXPECT_EQ(At(0, 470), Colour(1));
  // On the left edge with an even sum, so it would be dotted if marks were not cut off at y = 472.
  EXPECT_EQ(At(0, 476), Colour(0));
  EXPECT_EQ(At(2, 479), Colour(0));
}

TEST_F(ViewTest, ThePaneMagnifiesEveryPixelOfTheNeighbourhood) {
  // A repeatable scatter above the status line. 37 and 640 share no factor, so the 400 dots fall
  // into 400 different columns.
  for (int i = 0; i < 400; ++i) SetPixel((i * 37) % 640, (i * 53) % 472);
  for (const int m : MAGNIFICATIONS) {
    // A fresh view for each magnification, so that the pane's position does not depend on the
    // previous round.
    view = ViewState{};
    SetViewFocus(300, 200);
    SetMagnifier(true);
    ASSERT_TRUE(SetMagnification(m));
    RenderView(image, false);
    ASSERT_EQ(image.width, SCREEN_WIDTH + PANE_SIZE);
    const int cells = PANE_SIZE / m;
    // The last column of a cell is its grid line. The top left cell is far from the focus, so this
    // is the plain grid colour.
    const std::vector<int> grid = At(SCREEN_WIDTH + m - 1, 0);
    for (int row = 0; row < cells; ++row)
      for (int column = 0; column < cells; ++column) {
        const int x = view.paneLeft + column, y = view.paneTop + row;
        const bool focus = x == 300 && y == 200;
        // Every pixel of the cell but its grid row and column (the focus outline lies on
        // the grid lines around its cell).
        for (int dy = 0; dy < m - 1; ++dy)
          for (int dx = 0; dx < m - 1; ++dx)
            ASSERT_EQ(At(SCREEN_WIDTH + column * m + dx, row * m + dy), Colour(ReadPixel(x, y)))
                << m << "x at " << x << "," << y;
        // The outline also uses the grid lines of the cells to the left of and above the focus, so
        // column 299 and row 199 are left out.
        if (!focus && x != 299 && y != 199) {
          ASSERT_EQ(At(SCREEN_WIDTH + column * m + m - 1, row * m + m - 1), grid);
        }
      }
    EXPECT_NE(grid, Colour(0));
    EXPECT_NE(grid, Colour(1));
    // The focus cell is outlined.
    const int fx = SCREEN_WIDTH + (300 - view.paneLeft) * m, fy = (200 - view.paneTop) * m;
    EXPECT_NE(At(fx + m - 1, fy), grid);
    EXPECT_NE(At(fx - 1, fy + m - 1), grid);
  }
}

TEST_F(ViewTest, ThePaneFollowsTheFocusWithAMarginAndStaysOnTheDrawingArea) {
  SetViewFocus(320, 236);
  SetMagnifier(true);  // 8x: 60 cells, a margin of 15
  // A newly shown pane is centred: 320 - 60 / 2 = 290 and 236 - 30 = 206.
  EXPECT_EQ(view.paneLeft, 290);
  EXPECT_EQ(view.paneTop, 206);
  SetViewFocus(330, 236);  // within the margin: the pane stays
  EXPECT_EQ(view.paneLeft, 290);
  SetViewFocus(340, 236);  // 44 is the last cell before the margin
  // 340 would be cell 50, so the pane moves just far enough to make it cell 44: 340 - 44 = 296.
  EXPECT_EQ(view.paneLeft, 296);
  SetViewFocus(0, 0);
  EXPECT_EQ(view.paneLeft, 0);
  EXPECT_EQ(view.paneTop, 0);
  SetViewFocus(631, 471);
  // The margin gives way at the edges: 631 - 44 = 587 is cut to 580, and 471 - 44 = 427 to 412,
  // which keeps the status line out of the pane.
  EXPECT_EQ(view.paneLeft, 640 - 60);
  EXPECT_EQ(view.paneTop, 472 - 60);
}

TEST_F(ViewTest, MagnificationsCycleAndOnlyTheTableIsAccepted) {
  EXPECT_EQ(view.magnification, 8);
  CycleMagnification();
  EXPECT_EQ(view.magnification, 16);
  CycleMagnification();
  EXPECT_EQ(view.magnification, 4);
  EXPECT_FALSE(SetMagnification(5));
  EXPECT_EQ(view.magnification, 4);
}

TEST_F(ViewTest, TheScreenGenerationMovesOnlyWhenTheViewChanges) {
  SetViewFocus(10, 10);
  const auto generation = screenGeneration;
  SetViewFocus(10, 10);
  // No marks are set and the magnifier is already off, so these calls change nothing and must not
  // count as a change.
  ClearViewMarks();
  SetMagnifier(false);
  EXPECT_EQ(screenGeneration, generation);
  SetViewFocus(11, 10);
  EXPECT_NE(screenGeneration, generation);
  const auto moved = screenGeneration;
  SetMagnifier(true);
  EXPECT_NE(screenGeneration, moved);
}

TEST_F(ViewTest, TheTextScreenHasNoPane) {
  SetMagnifier(true);
  RestoreTextScreen();
  EXPECT_EQ(ViewWidth(), SCREEN_WIDTH + PANE_SIZE);  // the window keeps its width
  RenderView(image, false);
  EXPECT_EQ(image.width, SCREEN_WIDTH);
  EXPECT_EQ(image.height, TEXT_SCREEN_HEIGHT);
}

}  // namespace
