#pragma once
// The view: what is drawn over or beside the picture for the person at the screen and is not
// the picture: the marks of a rectangle or line being marked, and the magnifier pane. The
// dialogues set it as they move the cursor; hosts render it with RenderView, and every change of
// it moves screenGeneration on as a change of the screen does. Nothing reads it back into the
// screen bitmap, the drawing files, the screen snapshots or the printer.

#include "machine/render.h"

enum class MarkShape {
  NONE,       // nothing spanned
  POINT,      // a confirmed first point: a small cross at the anchor
  RECTANGLE,  // the rectangle from the anchor to the focus, dotted
  LINE,       // the line from the anchor to the focus, as it will be drawn
  BLOCK,      // a block of blockWidth x blockHeight with its top-left corner at the focus, dotted
};

constexpr int PANE_SIZE = 480;  // the magnifier pane is a square beside the screen
constexpr int MAGNIFICATIONS[] = {4, 8, 16};
constexpr int DEFAULT_MAGNIFICATION = 8;

struct ViewState {
  bool focusShown = false;  // a cursor has been steered: the sketch cursor or a dialogue's
  int focusX = 0;
  int focusY = 0;
  MarkShape mark = MarkShape::NONE;
  int anchorX = 0;
  int anchorY = 0;
  int blockWidth = 0;
  int blockHeight = 0;
  bool magnifierOn = false;
  int magnification = DEFAULT_MAGNIFICATION;
  int paneLeft = 0;  // the screen pixel shown in the pane's top-left cell
  int paneTop = 0;
  friend bool operator==(const ViewState&, const ViewState&) = default;
};

extern ViewState view;

// The focus is the top-left pixel of the cursor sprite. The magnifier pane follows it, keeping
// it a quarter of the pane away from the pane's edges rather than re-centring on every step.
void SetViewFocus(int x, int y);
// A confirmed first corner or point, and what is spanned from it to the focus.
void MarkFromAnchor(MarkShape shape, int x, int y);
// The outline of a block of this size at the focus.
void MarkBlockAtFocus(int width, int height);
// Leaving a dialogue clears its marks; the focus stays.
void ClearViewMarks();
void SetMagnifier(bool on);
// Takes the magnification after the current one in MAGNIFICATIONS, wrapping.
void CycleMagnification();
// A magnification of MAGNIFICATIONS; false for another.
bool SetMagnification(int factor);

// The width of the view at scale 1: the screen, and the pane beside it while the magnifier is
// on. The text screen has no pane and stands at the view's left.
int ViewWidth();
// Renders the screen as RenderScreen does, the marks over the drawing area in the inverted
// colour, and the magnifier pane at the right: each screen pixel of its neighbourhood as a cell
// of magnification x magnification pixels whose last row and column are the grid, the focus
// cell outlined. The status line is not magnified.
void RenderView(RgbaImage& image, bool textCursorLit);
