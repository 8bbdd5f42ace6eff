#pragma once
// F7: enlarged characters of the screen font in seven styles.
void RunFontMode();
// Ctrl-F7: the stroke fonts WIRE.GLY and BOLD.GLY magnified 1 to 10 times.
void RunNewFontsMode(int cursorX, int cursorY, int& fileChannel);
