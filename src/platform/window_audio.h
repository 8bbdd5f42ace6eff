#pragma once
// The window's speaker: the program's tone through SDL's audio. The device is opened for the
// first tone only, so a run with sound off touches no audio library; without a sound device the
// tones are silent and nothing is said.
#include <SDL.h>

class WindowSpeaker {
 public:
  WindowSpeaker() = default;
  WindowSpeaker(const WindowSpeaker&) = delete;
  WindowSpeaker& operator=(const WindowSpeaker&) = delete;
  ~WindowSpeaker() { Close(); }

  void Beep();
  // A paused device keeps its thread asleep while the program waits for keys.
  void PauseFinishedTone();
  // Before SDL_Quit.
  void Close();

 private:
  void Open();

  SDL_AudioDeviceID device_ = 0;
  bool tried_ = false;
  bool sounding_ = false;
};
