#include "app/undo.h"

#include <array>
#include <cstring>
#include <deque>

#include "dialogue/globals.h"
#include "machine/screen.h"

namespace {

constexpr int RUN_HEADER_BYTES = 4;

using Area = std::array<std::uint8_t, SCREEN_IMAGE_BYTES>;

Area recorded;  // the drawing area at the last step boundary, without the sprite
Area current;
bool started = false;
bool stepOpen = false;  // what changed since the boundary belongs to a step in progress
bool penRun = false;
std::deque<AreaDifference> undoSteps;
std::vector<AreaDifference> redoSteps;  // the step undone last at the back

void AppendWord(AreaDifference& out, int value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

int WordAt(const AreaDifference& in, std::size_t at) {
  return in[at] | in[at + 1] << 8;
}

// The first byte from i on where the areas differ, or SCREEN_IMAGE_BYTES; most of an area is
// unchanged, so equal stretches are passed a block at a time.
int NextChange(const std::uint8_t* before, const std::uint8_t* after, int i) {
  constexpr int BLOCK = 64;
  while (i + BLOCK <= SCREEN_IMAGE_BYTES && std::memcmp(before + i, after + i, BLOCK) == 0)
    i += BLOCK;
  while (i < SCREEN_IMAGE_BYTES && before[i] == after[i]) ++i;
  return i;
}

// The drawing area as it is without the sprite.
void TakeDrawing(Area& area) {
  PutSprite(globals.cursorX, globals.cursorY);
  std::memcpy(area.data(), screenBitmap, area.size());
  PutSprite(globals.cursorX, globals.cursorY);
}

void Record(AreaDifference step) {
  if (undoSteps.size() == UNDO_STEPS) undoSteps.pop_front();
  undoSteps.push_back(std::move(step));
  redoSteps.clear();
}

// A change that is not a step becomes part of the last step, so that undoing that step still
// gives the area as it was before it. What could be redone no longer fits the drawing.
void JoinLastStep(const AreaDifference& change) {
  redoSteps.clear();
  if (undoSteps.empty()) return;
  static Area joined;
  joined.fill(0);
  ApplyDifference(undoSteps.back(), joined.data());
  ApplyDifference(change, joined.data());
  static const Area NOTHING{};
  undoSteps.back() = DifferenceOf(NOTHING.data(), joined.data());
  if (undoSteps.back().empty()) undoSteps.pop_back();
}

// Ends what is in progress: a change since the last boundary is recorded.
void Settle() {
  TakeDrawing(current);
  if (!started) {
    recorded = current;
    started = true;
  }
  AreaDifference change = DifferenceOf(recorded.data(), current.data());
  if (!change.empty()) {
    if (stepOpen)
      Record(std::move(change));
    else
      JoinLastStep(change);
    recorded = current;
  }
  stepOpen = false;
  penRun = false;
}

// Moves the newest step of one list to the other, applying it to the screen; the key's work
// began settled.
template <class From, class To>
void MoveStep(From& from, To& to) {
  if (from.empty()) return;
  PutSprite(globals.cursorX, globals.cursorY);
  ApplyDifference(from.back(), screenBitmap);
  MarkScreenChanged();
  PutSprite(globals.cursorX, globals.cursorY);
  ApplyDifference(from.back(), recorded.data());
  to.push_back(std::move(from.back()));
  from.pop_back();
}

}  // namespace

AreaDifference DifferenceOf(const std::uint8_t* before, const std::uint8_t* after) {
  AreaDifference out;
  int end = 0;  // of the last run
  for (int i = NextChange(before, after, 0); i < SCREEN_IMAGE_BYTES;
       i = NextChange(before, after, i)) {
    // The run goes on while changed bytes come closer together than a run header.
    int runEnd = i + 1;
    for (int j = runEnd; j < SCREEN_IMAGE_BYTES && j - runEnd < RUN_HEADER_BYTES; ++j)
      if (before[j] != after[j]) runEnd = j + 1;
    AppendWord(out, i - end);
    AppendWord(out, runEnd - i);
    for (int k = i; k < runEnd; ++k) out.push_back(before[k] ^ after[k]);
    end = runEnd;
    i = runEnd;
  }
  return out;
}

void ApplyDifference(const AreaDifference& difference, std::uint8_t* area) {
  std::size_t at = 0;
  int offset = 0;
  while (at + RUN_HEADER_BYTES <= difference.size()) {
    offset += WordAt(difference, at);
    const int length = WordAt(difference, at + 2);
    at += RUN_HEADER_BYTES;
    for (int k = 0; k < length; ++k) area[offset + k] ^= difference[at + k];
    at += length;
    offset += length;
  }
}

void BeginKeyWork(StepKind kind) {
  if (kind == StepKind::VIEW || (kind == StepKind::PEN && penRun)) return;
  // The last key's work (a pen run, or work broken off by a restart) is recorded here: between
  // keys only the status line changes.
  Settle();
  stepOpen = kind != StepKind::NONE;
  penRun = kind == StepKind::PEN;
}

void UndoStep() {
  MoveStep(undoSteps, redoSteps);
}

void RedoStep() {
  MoveStep(redoSteps, undoSteps);
}
