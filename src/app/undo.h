#pragma once
// The undo history of sketch mode. A step is one function key's work or one run of pen steps;
// Ctrl-Z puts the drawing area (pixel rows 0..471) back as it was before the last step, Ctrl-Y
// as it was after the step last undone. The cursor stays where it is.
//
// Each step is kept as the exclusive-or of the drawing area before and after it, as runs of
// the bytes that changed, so one record serves both undo and redo and a pen run costs a few
// bytes; a step never costs more than the 37,760 bytes of the area and one run header.
#include <cstdint>
#include <vector>

constexpr int UNDO_STEPS = 100;  // the oldest step is forgotten when one more is recorded

enum class StepKind {
  NONE,  // not a step (save, print, colours, cursor moves): what it changes joins the last step
  STEP,  // one step
  PEN,   // a pen step: a run of them is one step, ended by the next key that is not one
  VIEW,  // changes only the view (the magnifier): the history does not see the key at all
};

// Before every key's work in sketch mode, while the sprite is shown at the cursor.
void BeginKeyWork(StepKind kind);
// Ctrl-Z and Ctrl-Y; with nothing to undo or redo they do nothing.
void UndoStep();
void RedoStep();

// The difference of two drawing areas of SCREEN_IMAGE_BYTES: for each run of changed bytes the
// count of unchanged bytes before it and its length (16 bits each, low byte first), then its
// bytes exclusive-or'd. Empty when the areas are equal.
using AreaDifference = std::vector<std::uint8_t>;
AreaDifference DifferenceOf(const std::uint8_t* before, const std::uint8_t* after);
// Turns before into after, or after into before.
void ApplyDifference(const AreaDifference& difference, std::uint8_t* area);
