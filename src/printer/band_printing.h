#pragma once
// The band loop of the screen dump: the drawing area from (0, 0) to (x, y) goes to the printer
// in bands of eight pixel rows, as 8-pin bit-image lines on the data channel (opened as
// "LPT1:BIN" under fileChannel) and feeds on the control channel.
// printStyle is one of '1', '3', '4', '5', '6'; printOption '7' (Adjust for Circles) or '8'
// (Screen Duplication). The screen is not changed.
void PrintScreenBands(int x, int y, char printStyle, char printOption, int fileChannel);
