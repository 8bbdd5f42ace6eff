#pragma once
// The size of the window and where the screen stands in it: whole scale factors only, so that
// every screen pixel is the same square of window pixels.
#include "machine/screen.h"

struct ScreenPlace {
  int x, y, width, height;
};

// The smallest window: the screen at scale 1.
inline constexpr int MINIMUM_WINDOW_WIDTH = SCREEN_WIDTH;
inline constexpr int MINIMUM_WINDOW_HEIGHT = SCREEN_HEIGHT;

// The scale of a window showing contentWidth x SCREEN_HEIGHT pixels (the screen, or the screen
// and the magnifier's pane) on a desktop area of usableWidth x usableHeight, with frameHeight
// kept free for the window's title bar: the requested factor, or for 0 the largest, lowered to
// the largest whole factor that fits; never below 1.
int FittingScale(int requested, int usableWidth, int usableHeight, int frameHeight,
                 int contentWidth = SCREEN_WIDTH);

// Where the screen of width x height pixels stands in a window area of areaWidth x areaHeight:
// at the largest whole factor that fits, centred, the rest left black. An area smaller than the
// screen (only a desktop that is smaller itself) shows it shrunk to fit, keeping its shape.
ScreenPlace LetterboxPlace(int areaWidth, int areaHeight, int width, int height);
