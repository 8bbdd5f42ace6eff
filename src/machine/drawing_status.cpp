/*
 * Fetches the drawing's status through an installed function pointer, or a default status without
 * one, and formats a given status as the window title.
 */
#include "machine/drawing_status.h"

namespace {

DrawingStatusSource drawingStatusSource = nullptr;

}  // namespace

void InstallDrawingStatusSource(DrawingStatusSource source) {
  drawingStatusSource = source;
}

DrawingStatus CurrentDrawingStatus() {
  return drawingStatusSource ? drawingStatusSource() : DrawingStatus{};
}

std::string DrawingTitle(const DrawingStatus& status) {
  return std::string(status.unsaved ? "*" : "") + "SORVANE" +
         (status.fileName.empty() ? "" : " - " + status.fileName);
}
