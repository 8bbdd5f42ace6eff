#include "platform/window_audio.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "machine/sound.h"
#include "platform/library_function.h"

namespace {

constexpr int TONE_RATE = 22050;
constexpr Uint32 TONE_QUEUE_LIMIT = TONE_RATE * sizeof(Sint16);  // a second of tone at most

// The audio library's own messages (ALSA lists every device it cannot find) are kept off the
// terminal: standard error points at /dev/null while the device opens, and ALSA, when it is
// there, reports to a handler that says nothing.
class QuietStandardError {
 public:
  QuietStandardError() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, STDERR_FILENO);
      close(null);
    }
  }
  ~QuietStandardError() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_;
};

extern "C" void SayNothing(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsa() {
  using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(ErrorHandler);
  if (auto set =
          LibraryFunction<SetHandler>("libasound.so.2", "snd_lib_error_set_handler", RTLD_LAZY))
    set(SayNothing);
}

}  // namespace

void WindowSpeaker::Beep() {
  if (!tried_) Open();
  if (!device_ || SDL_GetQueuedAudioSize(device_) > TONE_QUEUE_LIMIT) return;
  const int samples = TONE_RATE * TONE_TICKS * 10 / 182;  // 2 ticks of 1/18.2 s
  const int halfPeriod = TONE_RATE / (2 * TONE_FREQUENCY);
  std::vector<Sint16> tone(static_cast<std::size_t>(samples));
  for (int i = 0; i < samples; ++i) tone[i] = (i / halfPeriod) % 2 ? -6000 : 6000;
  SDL_QueueAudio(device_, tone.data(), static_cast<Uint32>(tone.size() * sizeof(Sint16)));
  SDL_PauseAudioDevice(device_, 0);
  sounding_ = true;
}

void WindowSpeaker::PauseFinishedTone() {
  if (sounding_ && SDL_GetQueuedAudioSize(device_) == 0) {
    SDL_PauseAudioDevice(device_, 1);
    sounding_ = false;
  }
}

void WindowSpeaker::Close() {
  if (device_) SDL_CloseAudioDevice(device_);
  device_ = 0;
  sounding_ = false;
}

void WindowSpeaker::Open() {
  tried_ = true;
  const QuietStandardError quiet;
  SilenceAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  SDL_AudioSpec want{};
  want.freq = TONE_RATE;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 1024;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
}
