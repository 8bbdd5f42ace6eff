#pragma once
// The notice screen and the help screen shown once at start-up.
void ShowNoticeScreen();
// Ends by asking whether prompts shall beep; sets soundOn.
void ShowHelpScreen();
