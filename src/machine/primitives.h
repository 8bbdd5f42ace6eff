#pragma once
// Lines, circles, ellipses and arcs drawn straight into the screen bitmap.
#include <cstdint>
#include <span>

void DrawLine(int x1, int y1, int x2, int y2, int colour);
void DrawCircle(int cx, int cy, int radius, int colour);
void DrawEllipse(int cx, int cy, int radius, int colour, float aspect);
void DrawArc(int cx, int cy, int radius, int colour, float startAngle, float endAngle);
