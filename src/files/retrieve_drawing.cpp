#include <algorithm>
#include <new>
#include <vector>

#include "dialogue/drawing_name.h"
#include "dialogue/globals.h"
#include "dialogue/kept_drawing.h"
#include "dialogue/pick_point.h"
#include "dialogue/status_line.h"
#include "files/drawing_files.h"
#include "files/file_procedures.h"
#include "machine/blocks.h"
#include "machine/keyboard.h"
#include "machine/screen.h"
#include "machine/sound.h"
#include "machine/text.h"
#include "machine/view.h"
#include "platform/drives.h"
#include "platform/host_files.h"
#include "platform/memory_image_files.h"

namespace {

constexpr const char* BLOCK_SORRY = "-SORRY..press any key-";
constexpr const char* SCREEN_SORRY = "SORRY..press any key*";

// A block's last row may be the first pixel row of the status line.
constexpr int PLACEMENT_MAX_X = SCREEN_WIDTH - 1;
constexpr int PLACEMENT_MAX_Y = STATUS_TOP;

// The message of a retrieve that cannot show the drawing.
void ReportSorry(const char* message) {
  AskQuestion(message);
  WaitAnyKey();
}

void RetrieveBlock(int& x, int& y, const std::string& drawingName, const DrawingPairFiles& pair,
                   std::int32_t imageSize) {
  PutSprite(x, y);
  AskQuestion("UpperLeftCorner to rec drawing..<enter>");
  MarkBlockAtFocus(blockSpec.rightX - blockSpec.leftX + 1, blockSpec.bottomY - blockSpec.topY + 1);
  int leftTravel = 0, rightTravel = 0, downTravel = 0, upTravel = 0;
  const PickResult picked = PickPoint(x, y, leftTravel, rightTravel, downTravel, upTravel);
  ClearViewMarks();
  if (picked == PICK_CANCELLED) return;
  PutSprite(x, y);

  ImageBuffer buffer;
  try {
    buffer = MakeImageBuffer(imageSize);
  } catch (const std::bad_alloc&) {
    ReportSorry(BLOCK_SORRY);
    return;
  }
  bool whole = false;
  const int stored =
      TakeMemoryImage(pair.drawing, buffer.data(), static_cast<int>(buffer.size()), whole);
  // Only the whole block that the companion describes is put where the companion says it fits,
  // so that it stays on the screen; a damaged drawing file loads nothing.
  if (globals.errorFlag != ' ' || !whole || stored < imageSize ||
      !BlockHeaderMatches(blockSpec, buffer)) {
    ReportSorry(BLOCK_SORRY);
    return;
  }

  AskQuestion(" Over(L)ay ... Over(W)rite ?   L / W ");
  const int answer = WaitAnswer("LW");
  if (answer == ANSWER_ESC) return;

  const int dx = blockSpec.rightX - blockSpec.leftX;
  const int dy = blockSpec.bottomY - blockSpec.topY;
  if (x + dx <= PLACEMENT_MAX_X && y + dy <= PLACEMENT_MAX_Y) {
    PutBlock(x, y, buffer, answer == 'L' ? BLOCK_OR : BLOCK_REPLACE);
    KeepBlockFile(drawingName, x, y, buffer);
  } else {
    KeepBlockFile(drawingName, blockSpec.leftX, blockSpec.topY, buffer);
    AskQuestion("MAX x=");
    WriteNumber(PLACEMENT_MAX_X - dx);
    WriteText("  MAX y=");
    WriteNumber(PLACEMENT_MAX_Y - dy);
    WriteText("..any key");
    WaitAnyKey();
  }
  globals.lastDrawingName = drawingName;
}

void RetrieveScreen(const std::string& drawingName, const DrawingPairFiles& pair) {
  AskQuestion("OVERWRITE SCR   y/n ?");
  if (WaitAnswer("YN") != 'Y') return;
  // The picture changes only with a whole drawing area: a damaged file (shorter than its header
  // says), or a length field other than the drawing area's, leaves the picture as it was.
  std::vector<std::uint8_t> area(SCREEN_IMAGE_BYTES);
  bool whole = false;
  const int stored = TakeMemoryImage(pair.drawing, area.data(), SCREEN_IMAGE_BYTES, whole);
  if (globals.errorFlag != ' ' || !whole || stored < SCREEN_IMAGE_BYTES) {
    ReportSorry(SCREEN_SORRY);
    return;
  }
  std::copy(area.begin(), area.end(), screenBitmap);
  MarkScreenChanged();
  KeepScreenFile(drawingName);
  globals.lastDrawingName = drawingName;
}

}  // namespace

void RetrieveDrawing(int& x, int& y) {
  globals.errorFlag = ' ';
  const int answer = AskFileQuestion("Retrieve Drawing..  y / n");
  if (answer == ANSWER_ESC) return;
  ClearStatusLine();
  if (answer == 'N') return;

  if (globals.soundOn) Beep();
  std::string base;
  if (!ReadDrawingBase(" RETRIEVE Specs: ", base)) return;
  const std::string drawingName = DrawingFileName(base);
  const std::string companionName = CompanionFileName(base);

  // The existence test and the companion are one read of the pair, as the last save left it
  // (never half of one save and half of another). The retrieve writes and deletes nothing: a
  // missing companion reads as four zeros, as an empty one does, and none is made.
  // What was looked for is named outside the status line too.
  if (std::string path; HostPath(drawingName, path) == 0 && !HostFileExists(path))
    NoteMissingFile("drawing", drawingName);
  globals.errorFlag = ' ';
  DrawingPairFiles pair;
  if (!ReadDrawingPair(drawingName, companionName, pair)) return;
  blockSpec = UnpackBlockSpec(pair.record);

  if (MarksVersion1File(blockSpec)) {
    AskQuestion(" Version 1.0 file ? ...unpredictable results if not..  y / n ?");
    // N and Esc leave the files as they are.
    if (WaitAnswer("YN") != 'Y') return;
  }
  const std::int32_t imageSize = ImageSize(blockSpec);
  const bool isBlock = IsBlockImageSize(imageSize);
  // A damaged companion loads nothing, even after the version 1.0 question.
  if (CompanionIsDamaged(blockSpec)) {
    ReportSorry(isBlock ? BLOCK_SORRY : SCREEN_SORRY);
    return;
  }
  if (isBlock) {
    RetrieveBlock(x, y, drawingName, pair, imageSize);
  } else {
    RetrieveScreen(drawingName, pair);
  }
}
