#include "platform/web_host.h"

#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>

#include "machine/code_page.h"
#include "machine/errors.h"
#include "machine/render.h"
#include "machine/screen.h"
#include "machine/text.h"
#include "platform/web_keys.h"

// The page's side of the host: Module.page, made by web/app.js before the program starts.
EM_JS(void, PagePresent, (const std::uint8_t* pixels, int width, int height, bool cursorLit),
      { Module.page.present(pixels, width, height, cursorLit); });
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

std::deque<KeyToken> pendingKeys;
char keyBuffer[KEY_BUFFER_BYTES];

double Now() {
  return emscripten_get_now();
}

bool CursorBlinking() {
  return textCursorVisible && TextCursorColumn() <= TEXT_COLUMNS;
}

// What the canvas shows; presented again only when it differs.
struct Picture {
  bool graphics = false;
  bool cursorLit = false;
  std::array<std::int32_t, 2> palette{};
  std::array<std::uint8_t, SCREEN_BYTES> bitmap{};
  std::array<std::uint8_t, TEXT_SCREEN_ROWS * TEXT_COLUMNS> text{};
  int cursorRow = 0, cursorColumn = 0;

  static bool LitNow() {
    return CursorBlinking() && static_cast<long long>(Now() / BLINK_MS) % 2 == 0;
  }

  bool ContentShown() const {
    if (graphics != graphicsScreen) return false;
    if (graphics)
      return palette[0] == paletteColour[0] && palette[1] == paletteColour[1] &&
             std::memcmp(bitmap.data(), screenBitmap, bitmap.size()) == 0;
    return std::memcmp(text.data(), textScreen, text.size()) == 0;
  }
  bool Shown() const {
    const bool lit = LitNow();
    if (lit != cursorLit) return false;
    if (lit && (cursorRow != TextCursorRow() || cursorColumn != TextCursorColumn())) return false;
    return ContentShown();
  }
  void Take() {
    graphics = graphicsScreen;
    cursorLit = LitNow();
    cursorRow = TextCursorRow();
    cursorColumn = TextCursorColumn();
    std::copy(std::begin(paletteColour), std::end(paletteColour), palette.begin());
    if (graphics)
      std::memcpy(bitmap.data(), screenBitmap, bitmap.size());
    else
      std::memcpy(text.data(), textScreen, text.size());
  }
};

// The characters of a text row as UTF-8, trailing blanks removed.
std::string RowText(int row) {
  std::string line;
  std::size_t kept = 0;
  for (int column = 1; column <= TEXT_COLUMNS; ++column) {
    const int code = ReadTextCell(row, column);
    const bool blank = code == 0 || code == 32 || code == 255;
    AppendUtf8(line, blank ? U' ' : static_cast<char32_t>(CP437_UNICODE[code]));
    if (!blank) kept = line.size();
  }
  line.resize(kept);
  return line;
}

// What the status line says, or on the text screen every line it shows.
std::string StatusText() {
  if (graphicsScreen) return RowText(STATUS_ROW);
  std::string text;
  for (int row = 1; row <= TEXT_SCREEN_ROWS; ++row) {
    const std::string line = RowText(row);
    if (line.empty()) continue;
    if (!text.empty()) text += '\n';
    text += line;
  }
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
      if (CursorBlinking()) {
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
    if (shown_.Shown()) return 0;
    const double now = Now();
    if (presentedAt_ > 0 && now - presentedAt_ < FRAME_MS) return FRAME_MS - (now - presentedAt_);
    const bool changed = !shown_.ContentShown();
    shown_.Take();
    Present();
    presentedAt_ = now;
    ++presents_;
    if (changed) activeAt_ = now;
    return 0;
  }

  // The one place the page is given the picture, and what the status line says.
  void Present() {
    RenderScreen(image_, shown_.cursorLit);
    PagePresent(image_.pixels.data(), image_.width, image_.height, shown_.cursorLit);
    std::string status = StatusText();
    if (status != status_) {
      status_ = std::move(status);
      PageStatusText(status_.c_str());
    }
  }

  Picture shown_;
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
