#pragma once
// The notice screen and the help screen shown at start-up; the help screen again from sketch
// mode.
void ShowNoticeScreen();
// Ends by asking whether prompts shall beep; sets globals.soundOn.
void ShowHelpScreen();
// F11: the help rows until any key, then the drawing screen as it was (the picture, the status
// line, the colours).
void ShowHelpScreenAgain();
