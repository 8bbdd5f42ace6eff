#include "dialogue/cursor_step.h"
#include "dialogue/drawing_name.h"
#include "dialogue/globals.h"
#include "dialogue/kept_drawing.h"
#include "dialogue/status_line.h"
#include "files/drawing_files.h"
#include "files/file_procedures.h"
#include "machine/blocks.h"
#include "machine/keyboard.h"
#include "machine/screen.h"
#include "machine/sound.h"
#include "machine/text.h"
#include "machine/view.h"
#include "platform/memory_image_files.h"

namespace {

// The marking cursor may reach the first pixel row of the status line.
constexpr int MARKING_MAX_X = CURSOR_MAX_X;
constexpr int MARKING_MAX_Y = STATUS_TOP;

struct Corner {
  int x = 0;
  int y = 0;
};

// Moves the marking cursor by one key; returns false for a key that does not move it.
bool MoveMark(KeyToken key, MoveSpeed markFast, int& mx, int& my) {
  if (key == KEY_CTRL_HOME) {
    mx = 0;
    my = 0;
  } else if (key == KEY_CTRL_END) {
    mx = MARKING_MAX_X;
    my = MARKING_MAX_Y;
  } else if (key == KEY_PGDN) {
    my = MARKING_MAX_Y;
  } else if (key == KEY_PGUP) {
    my = 0;
  } else if (key == KEY_END) {
    mx = MARKING_MAX_X;
  } else if (key == KEY_HOME) {
    mx = 0;
  } else if (key == KEY_DOWN || key == KEY_UP) {
    StepCoordinate(my, key == KEY_DOWN ? 1 : -1, MARKING_MAX_Y, markFast, StepEdge::CLAMP);
  } else if (key == KEY_LEFT || key == KEY_RIGHT) {
    StepCoordinate(mx, key == KEY_RIGHT ? 1 : -1, MARKING_MAX_X, markFast, StepEdge::CLAMP);
  } else {
    return false;
  }
  return true;
}

// Lets the user mark the upper-left and the lower-right corner with the sprite, which follows
// the marking cursor one pass late. Returns false on Esc, with the sprite hidden; after the
// second corner the sprite is hidden too, before the status line is cleared under it.
bool MarkCorners(int& x, int& y, Corner& upperLeft, Corner& lowerRight) {
  int mx = x, my = y;
  PutSprite(x, y);
  MoveSpeed markFast = MoveSpeed::FAST;
  int corners = 0;
  while (corners < 2) {
    ShowCursorStatus(mx, my, PEN_SAFE, markFast);
    const KeyToken key = PollKey();
    if (mx != x || my != y) {
      PutSprite(x, y);
      PutSprite(mx, my);
      x = mx;
      y = my;
    }
    if (key == KEY_ESC) {
      PutSprite(x, y);
      return false;
    }
    if (key == KEY_TAB) {
      markFast = Toggled(markFast);
    } else if (key == KEY_ENTER) {
      ++corners;
      if (corners == 1) {
        upperLeft = {x, y};
        MarkFromAnchor(MarkShape::RECTANGLE, x, y);
        if (globals.soundOn) Beep();
        StatusPrompt();
        WriteText("Cursor to Lower-Right-Corner..Press ENTER");
      } else {
        PutSprite(x, y);
        ClearStatusLine();
        lowerRight = {x, y};
      }
    } else {
      MoveMark(key, markFast, mx, my);
    }
  }
  return true;
}

}  // namespace

void SaveDrawing(int& x, int& y) {
  ClearRightMargin();
  bool isBlock = false;
  globals.errorFlag = ' ';
  const int answer = AskFileQuestion("Save Drawing..  y / n");
  if (answer == ANSWER_ESC) return;
  ClearStatusLine();
  if (answer == 'N') return;

  std::string base;
  if (!ReadDrawingBase(" SAVE Specs: ", base)) return;
  const std::string drawingName = DrawingFileName(base);
  const std::string companionName = CompanionFileName(base);

  ClearStatusLine();
  if (globals.soundOn) Beep();
  AskQuestion("Cursor to Upper-Left-Corner..Press ENTER");
  ResetTextWindow();
  Corner upperLeft, lowerRight;
  const bool cornersMarked = MarkCorners(x, y, upperLeft, lowerRight);
  ClearViewMarks();
  if (!cornersMarked) return;

  if (lowerRight.x <= upperLeft.x || lowerRight.y <= upperLeft.y) {
    AskQuestion("Coordinates reversed...ABORTING..press any key");
    WaitAnyKey();
    return;
  }
  const BlockSpec marked{
      static_cast<std::int16_t>(upperLeft.x), static_cast<std::int16_t>(lowerRight.x),
      static_cast<std::int16_t>(upperLeft.y), static_cast<std::int16_t>(lowerRight.y)};
  const std::int32_t imageSize = ImageSize(marked);
  globals.errorFlag = ' ';
  ImageBuffer buffer;
  if (IsBlockImageSize(imageSize)) {
    isBlock = true;
    buffer = MakeImageBuffer(imageSize);
    CaptureBlock(upperLeft.x, upperLeft.y, lowerRight.x, lowerRight.y, buffer);
  } else {
    ClearStatusLine();
  }
  // The pair is written as one, the old pair kept as its backup: "SAVED" only when both files
  // are in place.
  const Record companion = PackBlockSpec(marked);
  if (!SaveMemoryImagePair(drawingName, isBlock ? buffer.data() : screenBitmap,
                           isBlock ? imageSize : SCREEN_IMAGE_BYTES, companionName, companion,
                           false, PairSaving::KEEPING_BACKUP))
    return;
  blockSpec = marked;

  if (isBlock)
    KeepBlockFile(drawingName, upperLeft.x, upperLeft.y, buffer);
  else
    KeepScreenFile(drawingName);
  AskQuestion(drawingName);
  WriteText(isBlock ? " BLOCK SAVED..any key" : " SCREEN SAVED..any key");
  globals.lastDrawingName = drawingName;
  WaitAnyKey();
}
