#include "platform/web_host.h"

#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "machine/errors.h"
#include "machine/host.h"
#include "platform/web_keys.h"

// The page's side of the host: Module.page, made by web/app.js before the program starts.
// The picture, width x height pixels, is shown in an area viewWidth x SCREEN_HEIGHT.
EM_JS(void, PagePresent,
      (const std::uint8_t* pixels, int width, int height, int viewWidth, bool cursorLit),
      { Module.page.present(pixels, width, height, viewWidth, cursorLit); });
// Resolves when a key has come or after milliseconds (never, for a negative number). upToDate:
// the canvas shows the picture as it stands; quiet: nothing changed since the poll before;
// blocking: the program waits for a key and does nothing else meanwhile.
// The Asyncify stack this wait fills, once the program has been unwound, goes to the page's
// figures (bench/web).
EM_ASYNC_JS(void, PageWaitForKey, (int milliseconds, bool upToDate, bool quiet, bool blocking), {
  Promise.resolve().then(function() {
    const data = Asyncify.currData;
    if (data) Module.page.noteAsyncifyBytes(HEAP32[data >> 2] - data);
  });
  await Module.page.waitForKey(milliseconds, upToDate, quiet, blocking);
});
EM_JS(void, PageKeepFiles, (), { Module.page.keepFiles(); });
EM_JS(void, PageBeep, (), { Module.page.beep(); });
EM_JS(void, PageEnded, (), { Module.page.programEnded(); });
EM_JS(void, PageStatusText, (const char* utf8), { Module.page.statusText(UTF8ToString(utf8)); });

namespace {

constexpr double FRAME_MS = 16;  // at most about 60 pictures a second
// How long a poll without a key waits: a few milliseconds, and longer once nothing has
// happened for a while. The wait ends at once when a key comes.
constexpr int IDLE_WAIT_MS = 10;
constexpr int RESTING_WAIT_MS = 250;
constexpr double RESTING_AFTER_MS = 1000;
constexpr double BLINK_MS = 266;
constexpr std::size_t KEY_BUFFER_BYTES = 128;
constexpr std::size_t TEXT_SCREEN_ROWS_SHOWN = 25;

std::deque<KeyToken> pendingKeys;
char keyBuffer[KEY_BUFFER_BYTES];

double Now() {
  return emscripten_get_now();
}

// Whether the text cursor is drawn now: it blinks while the screen shows it.
bool CursorLitNow() {
  return TextCursorShown() && static_cast<long long>(Now() / BLINK_MS) % 2 == 0;
}

// What the status line says (the last of the drawing screen's 60 rows), or every line the
// 25-row text screen shows.
std::string StatusText() {
  std::vector<std::string> lines;
  const std::string screen = ScreenText();
  for (std::size_t start = 0, end; (end = screen.find('\n', start)) != std::string::npos;
       start = end + 1)
    lines.push_back(screen.substr(start, end - start));
  if (lines.size() > TEXT_SCREEN_ROWS_SHOWN) return lines.back();
  std::string text;
  for (const std::string& line : lines)
    if (!line.empty()) text += (text.empty() ? "" : "\n") + line;
  return text;
}

class WebHost : public Host {
 public:
  // The program has ended: the page says so and keeps the last picture.
  ~WebHost() override { PageEnded(); }

  KeyToken NextKey(bool wait) override {
    for (;;) {
      const unsigned long presentsBefore = presents_;
      const double untilFrame = PresentIfChanged();
      if (!pendingKeys.empty()) {
        const KeyToken key = pendingKeys.front();
        pendingKeys.pop_front();
        activeAt_ = Now();
        keysSinceKept_ = true;
        return key;
      }
      // The program waits for a key: what it has written is kept in the browser now.
      if (keysSinceKept_) {
        keysSinceKept_ = false;
        PageKeepFiles();
      }
      double timeout =
          wait ? -1 : (Now() - activeAt_ > RESTING_AFTER_MS ? RESTING_WAIT_MS : IDLE_WAIT_MS);
      if (untilFrame > 0) timeout = timeout < 0 ? untilFrame : std::min(timeout, untilFrame);
      // The blink stays even: the wait ends when the cursor is due to turn on or off.
      if (TextCursorShown()) {
        const double untilBlink = BLINK_MS - std::fmod(Now(), BLINK_MS) + 1;
        timeout = timeout < 0 ? untilBlink : std::min(timeout, untilBlink);
      }
      const bool upToDate = untilFrame == 0;
      PageWaitForKey(static_cast<int>(timeout), upToDate, upToDate && presents_ == presentsBefore,
                     wait);
      if (!wait && pendingKeys.empty()) {
        PresentIfChanged();
        return NO_KEY;
      }
    }
  }

  void Beep() override { PageBeep(); }

  // There is no command interpreter in a browser: the device is not there.
  int RunShell(const std::string&) override { return ERR_DEVICE_UNAVAILABLE; }

 private:
  // Presents the picture when it changed and a frame is due. Returns 0, or the milliseconds
  // until a changed picture may be presented.
  double PresentIfChanged() {
    const bool changed = screenGeneration != shownGeneration_;
    if (!changed && CursorLitNow() == shownLit_) return 0;
    const double now = Now();
    if (presentedAt_ > 0 && now - presentedAt_ < FRAME_MS) return FRAME_MS - (now - presentedAt_);
    shownGeneration_ = screenGeneration;
    shownLit_ = CursorLitNow();
    Present();
    presentedAt_ = now;
    ++presents_;
    if (changed) activeAt_ = now;
    return 0;
  }

  // The one place the page is given the picture, and what the status line says.
  void Present() {
    RenderView(image_, shownLit_);
    PagePresent(image_.pixels.data(), image_.width, image_.height, ViewWidth(), shownLit_);
    std::string status = StatusText();
    if (status != status_) {
      status_ = std::move(status);
      PageStatusText(status_.c_str());
    }
  }

  std::uint64_t shownGeneration_ = ~std::uint64_t{0};  // of the picture the canvas shows
  bool shownLit_ = false;
  RgbaImage image_;
  std::string status_;
  double presentedAt_ = 0;
  unsigned long presents_ = 0;
  double activeAt_ = 0;  // when a key came or the picture changed last (not a blink)
  bool keysSinceKept_ = true;
};

}  // namespace

std::unique_ptr<Host> MakeWebHost(const std::string& currentDirectory) {
  // The browser's file system starts with a mask that leaves a new file readable by nobody.
  umask(022);
  chdir(currentDirectory.c_str());
  return std::make_unique<WebHost>();
}

extern "C" {

EMSCRIPTEN_KEEPALIVE char* sorvane_key_buffer() {
  return keyBuffer;
}

EMSCRIPTEN_KEEPALIVE int sorvane_key(int modifiers) {
  keyBuffer[KEY_BUFFER_BYTES - 1] = '\0';
  const std::string_view code(keyBuffer);
  const std::size_t keyStart = std::min(code.size() + 1, KEY_BUFFER_BYTES - 1);
  const std::string_view key(keyBuffer + keyStart);
  const WebModifiers m{.shift = (modifiers & 1) != 0,
                       .ctrl = (modifiers & 2) != 0,
                       .alt = (modifiers & 4) != 0,
                       .altGraph = (modifiers & 8) != 0};
  const KeyToken token = WebKeyToken(code, key, m);
  if (token.Empty()) return 0;
  pendingKeys.push_back(token);
  return token.size * 256 + token.code;
}

}  // extern "C"
