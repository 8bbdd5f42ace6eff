#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <vector>

#include "machine/errors.h"
#include "platform/display_loss.h"
#include "platform/signals.h"
#include "platform/window_audio.h"
#include "platform/window_geometry.h"
#include "platform/window_keys.h"
#include "platform/window_module.h"
#include "platform/window_shell.h"

namespace {

constexpr int WINDOW_FRAME = 64;  // room for the title bar when the window is sized to fit
constexpr Uint64 FRAME_MS = 16;   // at most about 60 pictures a second
// How long a poll without a key waits for an event: a few milliseconds, and longer once nothing
// has happened for a while. The wait ends at once when an event comes.
constexpr Uint32 IDLE_WAIT_MS = 10;
constexpr Uint32 RESTING_WAIT_MS = 50;
constexpr Uint64 RESTING_AFTER_MS = 1000;
constexpr Uint32 BLOCKED_WAIT_MS = 250;
constexpr Uint64 BLINK_MS = 266;  // the text cursor is lit and dark in turn this long

// Whether a text cursor is shown and in the lit half of its blink.
bool TextCursorLit() {
  return TextCursorShown() && (SDL_GetTicks64() / BLINK_MS) % 2 == 0;
}
// While a text cursor is shown, the milliseconds until it turns on or off next; else 0.
Uint64 UntilBlink() {
  return TextCursorShown() ? BLINK_MS - SDL_GetTicks64() % BLINK_MS : 0;
}

// The scale of the new window: the one asked for, or the largest, that fits the desktop with
// room for the window's frame. A scale asked for that does not fit is lowered, and said so.
int WindowScale(const WindowOptions& options) {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return options.scale > 0 ? options.scale : 1;
  const int frame = options.fullscreen ? 0 : WINDOW_FRAME;
  const int scale = FittingScale(options.scale, usable.w, usable.h, frame, ViewWidth());
  if (options.scale > scale)
    std::fprintf(stderr, "sorvane: --scale %d does not fit the desktop (%dx%d); using %d\n",
                 options.scale, usable.w, usable.h, scale);
  return scale;
}

// The renderer: SDL's software renderer unless another is named. Drawing one small picture at
// most 60 times a second needs no graphics card, and a hardware renderer costs tens of
// megabytes and threads of the graphics driver.
SDL_Renderer* CreateRenderer(SDL_Window* window, const std::string& name, std::string& error) {
  const std::string wanted = name.empty() ? "software" : name;
  // Else SDL would show the software renderer's picture through a hardware renderer all the same.
  if (wanted == "software") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  std::string known;
  for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) != 0) continue;
    if (wanted == info.name) {
      SDL_Renderer* renderer = SDL_CreateRenderer(window, i, 0);
      if (!renderer)
        error = "cannot open a window with the renderer " + wanted + ": " + SDL_GetError();
      return renderer;
    }
    known += (known.empty() ? "" : ", ") + std::string(info.name);
  }
  error = "no renderer " + wanted + "; there are: " + known;
  return nullptr;
}

// SDL falls back to drivers that show nothing when there is no display; they count only when
// asked for by name in SDL_VIDEODRIVER.
bool RealDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) return false;
  const std::string name = driver;
  return std::getenv("SDL_VIDEODRIVER") ||
         (name != "offscreen" && name != "dummy" && name != "evdev");
}

class WindowHost : public Host {
 public:
  ~WindowHost() override {
    speaker_.Close();
    if (graphicsTexture_) SDL_DestroyTexture(graphicsTexture_);
    if (textTexture_) SDL_DestroyTexture(textTexture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
  }

  bool Open(const WindowOptions& options, std::string& error) {
    // Ctrl-C, SIGTERM and SIGHUP keep the drawing first (CatchEndingSignals), and closing the
    // window is asked about.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    ForgiveEventsToClosedWindows();
    const bool initialised = SDL_Init(SDL_INIT_VIDEO) == 0;
    if (!initialised || !RealDisplay()) {
      error = std::string("cannot open a window (") +
              (initialised ? "no display" : SDL_GetError()) +
              "); is DISPLAY set? --headless runs without a display";
      return false;
    }
    if (std::string(SDL_GetCurrentVideoDriver()) == "x11") WatchDisplayLoss(options.displayLost);
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    int width = 0, height = 0;
    SDL_Rect desktop;
    if (options.fullscreen && SDL_GetDisplayBounds(0, &desktop) == 0) {
      // As large as the desktop from the start: without a window manager to make it full
      // screen, the window still covers the desktop and the picture is not cut off.
      flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
      x = desktop.x;
      y = desktop.y;
      width = desktop.w;
      height = desktop.h;
    } else {
      const int scale = WindowScale(options);
      width = ViewWidth() * scale;
      height = SCREEN_HEIGHT * scale;
    }
    window_ = SDL_CreateWindow("SORVANE", x, y, width, height, flags);
    viewWidth_ = ViewWidth();
    if (!window_) {
      error = std::string("cannot open a window: ") + SDL_GetError();
      return false;
    }
    renderer_ = CreateRenderer(window_, options.renderer, error);
    if (!renderer_) return false;
    if (!MakeTexture(graphicsTexture_, ViewWidth(), SCREEN_HEIGHT, SDL_ScaleModeNearest) ||
        !MakeTexture(textTexture_, SCREEN_WIDTH, TEXT_SCREEN_HEIGHT,
                     SDL_ScaleModeLinear)) {  // 400 rows shown as 480
      error = std::string("cannot open a window: ") + SDL_GetError();
      return false;
    }
    SDL_SetWindowMinimumSize(window_, MINIMUM_WINDOW_WIDTH, MINIMUM_WINDOW_HEIGHT);
    // The mouse plays no part; its events would only wake the polling loops.
    for (const Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP,
                              SDL_MOUSEWHEEL, SDL_FINGERMOTION, SDL_FINGERDOWN, SDL_FINGERUP})
      SDL_EventState(type, SDL_IGNORE);
    SDL_StartTextInput();
    CatchEndingSignals();
    return true;
  }

  void HoldEndedScreen() {
    std::string text = ScreenText();
    while (!text.empty() && text.back() == '\n') text.pop_back();
    if (!text.empty()) std::fprintf(stderr, "%s\n", text.c_str());
    ShowTitle("SORVANE has ended - press any key");
    titleEnded_ = true;
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
    stale_ = true;
    for (;;) {
      if (stale_) PresentNow();
      SDL_Event event;
      if (!SDL_WaitEventTimeout(&event, BLOCKED_WAIT_MS)) {
        // The program has ended already, with nothing left to keep: the signal ends it now.
        if (const int number = TakeEndingSignal()) EndBySignal(number);
        continue;
      }
      if ((event.type == SDL_KEYDOWN && !event.key.repeat) || event.type == SDL_QUIT) return;
      if (event.type == SDL_WINDOWEVENT) HandleEvent(event);
    }
  }

  KeyToken NextKey(bool wait) override {
    EndIfQuitting();
    for (;;) {
      ObeyEndingSignal();
      speaker_.PauseFinishedTone();
      const Uint64 untilFrame = PresentIfChanged();
      if (!pending_.empty()) {
        const KeyToken key = pending_.front();
        pending_.pop_front();
        return key;
      }
      Uint64 timeout = wait ? BLOCKED_WAIT_MS : IdleWait();
      if (untilFrame > 0) timeout = std::min(timeout, untilFrame);
      // The blink stays even: the wait ends when the cursor is due to turn on or off.
      if (const Uint64 untilBlink = UntilBlink(); untilBlink > 0)
        timeout = std::min(timeout, untilBlink);
      // One wait per pass: it returns at once when an event comes, and the events that came
      // with it are taken from the queue without asking the display again.
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, static_cast<int>(timeout))) {
        HandleEvent(event);
        while (!quitting_ &&
               SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
          HandleEvent(event);
        EndIfQuitting();
      }
      if (!wait && pending_.empty()) {
        if (untilFrame > 0) PresentIfChanged();  // nothing else can have changed the picture
        return NO_KEY;
      }
    }
  }

  // While the program waits on the printer: the events are taken (a close is asked about, keys
  // wait in the queue) and a changed picture is presented.
  bool KeepAnswering() override {
    SDL_Event event;
    while (!quitting_ && SDL_PollEvent(&event)) HandleEvent(event);
    speaker_.PauseFinishedTone();
    PresentIfChanged();
    return !quitting_;
  }

  void Beep() override { speaker_.Beep(); }

  int RunShell(const std::string& command) override {
    // What the program wrote last stays shown while the shell has the keyboard.
    PresentNow();
    const int result = RunWindowShell(command);
    // Keys pressed in the window while the interpreter had the keyboard are not the program's.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
    stale_ = true;  // present again whatever the shell did to the window
    return result;
  }

 private:
  void Queue(KeyToken key) {
    pending_.push_back(key);
    activeAt_ = SDL_GetTicks64();
  }

  // A close of the window that was confirmed ends the program at the key poll.
  void EndIfQuitting() const {
    if (quitting_) throw ProgramEnd{"end program"};
  }

  Uint64 IdleWait() const {
    return SDL_GetTicks64() - activeAt_ > RESTING_AFTER_MS ? RESTING_WAIT_MS : IDLE_WAIT_MS;
  }

  void HandleEvent(const SDL_Event& event) {
    switch (event.type) {
      case SDL_KEYDOWN: {
        const SDL_Keysym& k = event.key.keysym;
        keyModifiers_ = k.mod;
        const KeyToken key = KeyPressToken(k.sym, k.scancode, k.mod);
        if (!key.Empty()) Queue(key);
        break;
      }
      case SDL_TEXTINPUT:
        if (TakesTypedText(keyModifiers_)) {
          std::vector<KeyToken> typed;
          AppendTypedText(event.text.text, typed);
          for (const KeyToken key : typed) Queue(key);
        }
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) KeepMinimumSize();
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
            event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          stale_ = true;
        break;
      case SDL_QUIT:
        quitting_ = ConfirmQuit();
        break;
      default:
        break;
    }
  }

  // A streaming texture for RenderView's pixels (red, green, blue, alpha), made anew when its
  // size changes.
  bool MakeTexture(SDL_Texture*& texture, int width, int height, SDL_ScaleMode scaleMode) {
    if (texture) SDL_DestroyTexture(texture);
    texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                width, height);
    if (texture) SDL_SetTextureScaleMode(texture, scaleMode);
    return texture != nullptr;
  }

  // The view grew or shrank (the magnifier turned on or off): the window takes the new width at
  // the scale it shows the screen at, lowered until it fits the desktop.
  void FitViewWidth() {
    const int old = viewWidth_;
    viewWidth_ = ViewWidth();
    if (viewWidth_ == old || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN)) return;
    int width, height;
    SDL_GetWindowSize(window_, &width, &height);
    int scale = std::max(1, std::min(width / old, height / SCREEN_HEIGHT));
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
      scale = FittingScale(scale, usable.w, usable.h, WINDOW_FRAME, viewWidth_);
    SDL_SetWindowSize(window_, viewWidth_ * scale, SCREEN_HEIGHT * scale);
  }

  // A window manager keeps the minimum size; without one the window is sized back.
  void KeepMinimumSize() {
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) return;
    int width, height;
    SDL_GetWindowSize(window_, &width, &height);
    if (width < MINIMUM_WINDOW_WIDTH || height < MINIMUM_WINDOW_HEIGHT)
      SDL_SetWindowSize(window_, std::max(width, MINIMUM_WINDOW_WIDTH),
                        std::max(height, MINIMUM_WINDOW_HEIGHT));
  }

  // Enter and Esc both answer No: the drawing is lost only by choosing Yes.
  bool ConfirmQuit() {
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 0,
         "No"},
        {0, 1, "Yes"},
    };
    const bool unsaved = CurrentDrawingStatus().unsaved;
    const SDL_MessageBoxData box{
        SDL_MESSAGEBOX_WARNING,
        window_,
        "Quit SORVANE",
        unsaved ? "Quit SORVANE? The drawing is not saved." : "Quit SORVANE?",
        2,
        buttons,
        nullptr};
    int answer = 0;
    if (SDL_ShowMessageBox(&box, &answer) != 0) {
      std::fprintf(stderr, "sorvane: cannot ask whether to quit (%s); Ctrl-E ends the program\n",
                   SDL_GetError());
      return false;
    }
    stale_ = true;
    return answer == 1;
  }

  // Presents the picture when it changed and a frame is due. Returns 0, or the milliseconds
  // until a changed picture may be presented.
  Uint64 PresentIfChanged() {
    const bool changed = screenGeneration != shownGeneration_;
    if (!stale_ && !changed && TextCursorLit() == shownLit_) return 0;
    const Uint64 now = SDL_GetTicks64();
    if (presentedAt_ != 0 && now - presentedAt_ < FRAME_MS) return FRAME_MS - (now - presentedAt_);
    PresentNow();
    // A blink alone is no activity: the poll may still rest while a field waits.
    if (changed) activeAt_ = presentedAt_;
    return 0;
  }

  // Renders the picture as it stands and presents it.
  void PresentNow() {
    shownGeneration_ = screenGeneration;
    shownLit_ = TextCursorLit();
    stale_ = false;
    FitViewWidth();
    RenderView(frame_, shownLit_);
    Present();
    presentedAt_ = SDL_GetTicks64();
    // The title names the drawing's file, with "*" while it has changes not saved.
    if (!titleEnded_) ShowTitle(DrawingTitle(CurrentDrawingStatus()));
  }

  void ShowTitle(const std::string& title) {
    if (title == title_) return;
    title_ = title;
    SDL_SetWindowTitle(window_, title_.c_str());
  }

  // The view stands in the window at a whole scale, black around it; the text screen takes the
  // screen's place at its left.
  void Present() {
    const bool text = frame_.height == TEXT_SCREEN_HEIGHT;
    int textureWidth = 0;
    if (!text) SDL_QueryTexture(graphicsTexture_, nullptr, nullptr, &textureWidth, nullptr);
    if (!text && textureWidth != frame_.width &&
        !MakeTexture(graphicsTexture_, frame_.width, SCREEN_HEIGHT, SDL_ScaleModeNearest))
      return;
    SDL_Texture* texture = text ? textTexture_ : graphicsTexture_;
    if (SDL_UpdateTexture(texture, nullptr, frame_.pixels.data(), frame_.width * RGBA_BYTES) != 0)
      return;
    int width, height;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const ScreenPlace place = LetterboxPlace(width, height, viewWidth_, SCREEN_HEIGHT);
    const SDL_Rect target{place.x, place.y, place.width * frame_.width / viewWidth_, place.height};
    SDL_RenderCopy(renderer_, texture, nullptr, &target);
    SDL_RenderPresent(renderer_);
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* graphicsTexture_ = nullptr;
  SDL_Texture* textTexture_ = nullptr;
  WindowSpeaker speaker_;
  std::deque<KeyToken> pending_;
  Uint16 keyModifiers_ = 0;            // of the last key press, which the text it types follows
  RgbaImage frame_;                    // the picture last presented
  std::uint64_t shownGeneration_ = 0;  // the screen generation it shows
  int viewWidth_ = SCREEN_WIDTH;       // the width of the view the window is sized for
  bool shownLit_ = false;              // whether it shows the text cursor lit
  bool stale_ = true;                  // the window needs the picture again (exposed, resized, new)
  bool quitting_ = false;              // a close was confirmed; the key poll ends the program
  Uint64 presentedAt_ = 0;
  Uint64 activeAt_ = 0;  // when a key came or the picture changed last (not a blink)
  std::string title_ = "SORVANE";
  bool titleEnded_ = false;  // the title says the program has ended
};

std::unique_ptr<Host> OpenWindowHost(const WindowOptions& options, std::string& error) {
  auto window = std::make_unique<WindowHost>();
  if (!window->Open(options, error)) return nullptr;
  return window;
}

void HoldEndedWindowScreen(Host& window) {
  if (auto* shown = dynamic_cast<WindowHost*>(&window)) shown->HoldEndedScreen();
}

}  // namespace

const WindowModule* SorvaneWindowModule() {
  static constexpr WindowModule MODULE = {OpenWindowHost, HoldEndedWindowScreen};
  return &MODULE;
}
