#include "printer/escp_interpreter.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "machine/text.h"

namespace {

constexpr int PIN_PITCH = 3;         // pins are 1/72 inch apart
constexpr int PINS = 8;              // of the 9, the 8 that bit images and text use
constexpr int UNDERLINE_PIN = 8;     // the ninth pin draws the underline
constexpr int DEFAULT_SPACING = 36;  // 1/6 inch
constexpr int BIT_IMAGE_MODES = 7;
// Column pitch of the bit-image modes: 60, 120, 120, 240, 80, 72 and 90 columns per inch.
constexpr std::array<int, BIT_IMAGE_MODES> MODE_PITCH = {12, 6, 6, 3, 9, 10, 8};
constexpr std::array<int, 4> DEFAULT_KLYZ = {0, 1, 2, 3};  // ESC K, L, Y, Z
// The letters of the four bit-image commands whose modes ESC ? reassigns, in klyz_ order.
constexpr std::string_view KLYZ_LETTERS = "KLYZ";

// Character widths: 10, 12 and 15 characters an inch; condensed 10 and 12 are 17.14 (120 / 7)
// and 20 an inch. Condensed 15 does not exist: SI leaves 15 cpi as it is.
constexpr int PICA = 72;
constexpr int ELITE = 60;
constexpr int FIFTEEN_CPI = 48;
constexpr int CONDENSED_PICA = 42;
constexpr int CONDENSED_ELITE = 36;

constexpr int ABSOLUTE_UNIT = 12;       // ESC $: 1/60 inch
constexpr int RELATIVE_UNIT = 6;        // ESC \: 1/120 inch, in draft and in NLQ alike
constexpr int EMPHASIS_SHIFT = 3;       // emphasised: each dot again 1/240 inch to the right
constexpr int DOUBLE_STRIKE_SHIFT = 1;  // double-strike: each dot again 1/216 inch lower
constexpr int MAX_TABS = 32;
constexpr int MAX_VERTICAL_TABS = 16;
constexpr int DEFAULT_TAB_COLUMNS = 8;  // the power-on stops, every 8 columns of 10 cpi
constexpr int MAX_PAGE_LINES = 127;
constexpr int MAX_PAGE_INCHES = 22;
constexpr std::size_t MAX_HELD_STRIKES = 1 << 16;  // the line buffer; full, it is printed

// The two high-speed modes: a pin cannot fire in two adjacent columns.
bool HighSpeed(int mode) {
  return mode == 2 || mode == 3;
}

// ESC - n, ESC W n and the like: 0 or '0' is off, 1 or '1' on; anything else is ignored.
void Switch(int n, bool& flag) {
  if (n == 0 || n == 1 || n == '0' || n == '1') flag = n & 1;
}

// What an ESC command of the 9-pin command set that the printer skips takes after it: a count
// of argument bytes, or OWN_LENGTH for a command whose arguments say how many they are. NO_COMMAND
// for the bytes that name no command and for the commands the printer carries out.
constexpr int NO_COMMAND = -1;
constexpr int OWN_LENGTH = -2;
constexpr std::array<int, 256> SkippedArguments() {
  std::array<int, 256> args{};
  for (int& a : args) a = NO_COMMAND;
  for (const char c : {'#', '4', '5', '=', '>', 'T'}) args[static_cast<unsigned char>(c)] = 0;
  for (const char c : {' ', '%', '/', 'I', 'R', 'S', 'a', 'i', 'k', 'm', 'p', 'q', 't', 'w'})
    args[static_cast<unsigned char>(c)] = 1;
  args[0x19] = 1;  // ESC EM: cut-sheet feeder
  for (const char c : {'e', 'f'}) args[static_cast<unsigned char>(c)] = 2;
  args[':'] = 3;
  for (const char c : {'^', '&', 'b', '('}) args[static_cast<unsigned char>(c)] = OWN_LENGTH;
  return args;
}
constexpr std::array<int, 256> SKIPPED_ARGUMENTS = SkippedArguments();

// How characters are printed: the pitch and the attributes that ESC !, ESC W, SO, SI and the
// like switch.
struct TextStyle {
  int pitch = PICA;
  bool condensed = false;
  bool doubleWidth = false;      // ESC W 1: until ESC W 0
  bool lineDoubleWidth = false;  // SO: until the line ends or DC4
  bool emphasised = false;
  bool doubleStrike = false;
  bool underline = false;

  // The width of a column of the pitch in force, the unit of tabs and margins. Emphasised
  // printing has no condensed form: it wins over SI.
  int ColumnWidth() const {
    if (!condensed || emphasised || pitch == FIFTEEN_CPI) return pitch;
    return pitch == PICA ? CONDENSED_PICA : CONDENSED_ELITE;
  }
  int Widening() const { return doubleWidth || lineDoubleWidth ? 2 : 1; }
  int CellWidth() const { return ColumnWidth() * Widening(); }
};

// A strike held in the line buffer: head position and paper position.
struct HeldStrike {
  int x;
  long long y;
};

class Printer {
 public:
  Printer(std::span<const std::uint8_t> stream, const PaperSize& paper, const SheetSink& sink)
      : s_(stream), paper_(paper), pageLength_(paper.length), sink_(sink) {
    ResetTabs();
  }

  EscpReport Run() {
    while (i_ < s_.size() && !report_.cutShort && !stopped_) Step();
    PrintLine();
    EndSheetsBefore(firstHeld_ + static_cast<long long>(held_.size()));
    report_.headX = x_;
    report_.paperY = y_;
    return report_;
  }

 private:
  EscpReport& Report() { return report_; }

  // Hands on the sheets before sheet `until` that are still held. A blank sheet is only counted
  // until a sheet with a dot follows it. A sheet handed on lends its storage to the next.
  void EndSheetsBefore(long long until) {
    static const PaperSheet BLANK;
    for (; firstHeld_ < until && !stopped_; ++firstHeld_) {
      if (held_.empty()) {
        ++blankSheets_;
        continue;
      }
      spare_ = std::move(held_.front());
      held_.erase(held_.begin());
      if (BlankSheet(spare_)) {
        ++blankSheets_;
        continue;
      }
      for (; blankSheets_ > 0 && !stopped_; --blankSheets_) stopped_ = !sink_(BLANK);
      if (!stopped_) stopped_ = !sink_(spare_);
      spare_.strikes.clear();
      spare_.strikeCounts.clear();
    }
  }

  // True when n more bytes lie at i; otherwise the stream has been cut short.
  bool Need(std::size_t n) {
    if (s_.size() - i_ >= n) return true;
    Report().cutShort = true;
    i_ = s_.size();
    return false;
  }
  int Byte(std::size_t offset) const { return s_[i_ + offset]; }
  int Word(std::size_t offset) const { return Byte(offset) + 256 * Byte(offset + 1); }
  bool Skip(std::size_t n) {
    if (!Need(n)) return false;
    i_ += n;
    return true;
  }
  // The one argument byte of a command, taken; false when the stream ends first.
  bool Argument(int& n) {
    if (!Need(1)) return false;
    n = s_[i_++];
    return true;
  }

  void Move(int across) { x_ = std::min(x_ + across, rightMargin_); }

  // Lays the strike on its sheet.
  void StrikePin(int headX, long long y) {
    if (headX >= LINE_WIDTH) {
      ++Report().cutOffDots;
      return;
    }
    const long long sheet = y / paper_.length;
    if (sheet >= MAX_SHEETS) {
      ++Report().dotsPastLastSheet;
      return;
    }
    // The paper only moves on: the sheets above the head's top pin are done.
    if (y_ >= (firstHeld_ + 1) * paper_.length) EndSheetsBefore(y_ / paper_.length);
    if (sheet < firstHeld_) return;
    const std::size_t at = static_cast<std::size_t>(sheet - firstHeld_);
    while (held_.size() <= at) held_.push_back(std::exchange(spare_, {}));
    AddStrike(held_[at],
              {static_cast<std::uint16_t>(LINE_START + headX),
               static_cast<std::uint16_t>(y % paper_.length)},
              paper_);
  }

  // The line buffer: what a line holds is printed when the line ends, the paper moves or the
  // buffer is full, and CAN throws it away. Nothing is struck past the right margin.
  void Hold(int headX, long long y) {
    if (headX >= rightMargin_) {
      ++Report().cutOffDots;
      return;
    }
    if (line_.size() == MAX_HELD_STRIKES) PrintLine();
    line_.push_back({headX, y});
  }
  void PrintLine() {
    for (const HeldStrike& s : line_) StrikePin(s.x, s.y);
    line_.clear();
  }

  // The top of the page that y lies on, and of the one after it.
  long long PageTop(long long y) const {
    return topOfForm_ + (y - topOfForm_) / pageLength_ * pageLength_;
  }
  long long NextPageTop() const { return PageTop(y_) + pageLength_; }

  // The paper forward to y; into the skip over the perforation it goes on to the next page.
  void FeedTo(long long y) {
    PrintLine();
    y_ = y;
    if (skip_ > 0 && y_ - PageTop(y_) >= pageLength_ - skip_) y_ = NextPageTop();
  }
  // A new line at y: the head at the left margin.
  void NewLine(long long y) {
    FeedTo(y);
    x_ = leftMargin_;
  }
  // LF, VT and FF end the line, and the double width of SO with it.
  void LineEnd(long long y) {
    NewLine(y);
    style_.lineDoubleWidth = false;
  }

  // n columns of one byte each; bit 7 is the top pin.
  void BitImage(int mode, std::size_t n) {
    const int pitch = MODE_PITCH[static_cast<std::size_t>(mode)];
    const bool highSpeed = HighSpeed(mode);
    std::array<bool, PINS> firedLast{};
    for (std::size_t c = 0; c < n; ++c) {
      const int column = s_[i_ + c];
      for (int pin = 0; pin < PINS; ++pin) {
        const bool set = (column >> (7 - pin)) & 1;
        if (set && highSpeed && firedLast[static_cast<std::size_t>(pin)]) {
          ++Report().droppedDots;
          firedLast[static_cast<std::size_t>(pin)] = false;
          continue;
        }
        firedLast[static_cast<std::size_t>(pin)] = set;
        if (set) Hold(x_, y_ + PIN_PITCH * pin);
      }
      Move(pitch);
    }
    i_ += n;
  }

  // ESC * m, ESC K, ESC L, ESC Y, ESC Z: i is at nL; mode -1 reads m first.
  void BitImageCommand(int mode) {
    if (mode < 0 && !Argument(mode)) return;
    if (!Need(2)) return;
    const std::size_t n = static_cast<std::size_t>(Word(0));
    i_ += 2;
    if (mode < BIT_IMAGE_MODES) {
      if (Need(n)) BitImage(mode, n);
      return;
    }
    // The 24-pin modes send three bytes a column; other modes are not this printer's.
    ++Report().skippedCommands;
    Skip(mode >= 32 && mode <= 40 ? 3 * n : n);
  }

  // One dot of a character, with the extra strikes of emphasised and double-strike printing.
  void CharacterDot(int headX, int pin) {
    const long long y = y_ + PIN_PITCH * pin;
    for (int down = 0; down <= (style_.doubleStrike ? DOUBLE_STRIKE_SHIFT : 0); ++down) {
      Hold(headX, y + down);
      if (style_.emphasised) Hold(headX + EMPHASIS_SHIFT, y + down);
    }
  }

  // The screen font, one font row per pin, its 8 columns spread over the column width of the
  // pitch and each doubled in double width. A character that does not fit before the right
  // margin goes to the start of the next line.
  void Text(int code) {
    const int width = style_.CellWidth();
    if (x_ + width > rightMargin_ && x_ > leftMargin_) NewLine(y_ + spacing_);
    const int column = style_.ColumnWidth();
    const int widening = style_.Widening();
    for (int row = 0; row < PINS; ++row) {
      const int bits = SCREEN_FONT_8X8[code][row];
      for (int k = 0; k < 8 * widening; ++k)
        if ((bits >> (7 - k / widening)) & 1) CharacterDot(x_ + k * column / 8, row);
    }
    if (style_.underline)
      for (int k = 0; k * column / 8 < width; ++k) CharacterDot(x_ + k * column / 8, UNDERLINE_PIN);
    Move(width);
  }

  // A list of arguments ended by NUL, at most max bytes before it; false when the stream ends
  // first.
  bool ReadList(std::size_t max, std::vector<int>& list) {
    list.clear();
    for (std::size_t k = 0; k <= max; ++k) {
      int n = 0;
      if (!Argument(n)) return false;
      if (n == 0) return true;
      list.push_back(n);
    }
    return true;
  }
  // Stops at n times unit for each n of the list that lies past the one before it.
  static std::vector<long long> Stops(const std::vector<int>& list, std::size_t max, int unit) {
    std::vector<long long> stops;
    for (const int n : list)
      if (stops.size() < max && (stops.empty() || n * unit > stops.back()))
        stops.push_back(static_cast<long long>(n) * unit);
    return stops;
  }

  void ResetTabs() {
    tabs_.clear();
    for (int k = 1; k <= MAX_TABS; ++k) tabs_.push_back(k * DEFAULT_TAB_COLUMNS * PICA);
  }

  // ESC @: what the line holds is printed first, so that nothing sent before it is lost.
  void Reset() {
    PrintLine();
    spacing_ = DEFAULT_SPACING;
    klyz_ = DEFAULT_KLYZ;
    style_ = TextStyle{};
    leftMargin_ = 0;
    rightMargin_ = LINE_WIDTH;
    ResetTabs();
    verticalTabs_.clear();
    // The top of form stays where it is: the paper has not moved.
    pageLength_ = paper_.length;
    skip_ = 0;
    x_ = 0;
  }

  // HT: on to the next stop right of the head, if there is one before the right margin; else
  // the head stays. The stops stay where they were set when the pitch changes.
  void Tab() {
    for (const long long stop : tabs_) {
      if (leftMargin_ + stop <= x_) continue;
      if (leftMargin_ + stop <= rightMargin_) x_ = static_cast<int>(leftMargin_ + stop);
      return;
    }
  }

  // VT: down to the next vertical stop of the page, or the top of the next page when there is
  // none below; a plain line feed when no stop is set (the power-on state).
  void VerticalTab() {
    if (verticalTabs_.empty()) {
      LineEnd(y_ + spacing_);
      return;
    }
    const long long top = PageTop(y_);
    for (const long long stop : verticalTabs_)
      if (top + stop > y_ && stop < pageLength_) {
        LineEnd(top + stop);
        return;
      }
    LineEnd(NextPageTop());
  }

  // The head to x if x lies within the margins; otherwise it stays.
  void HeadTo(long long x) {
    if (x >= leftMargin_ && x <= rightMargin_) x_ = static_cast<int>(x);
  }

  // ESC l n and ESC Q n, in columns of the pitch in force (condensed counts, double width does
  // not); at least one column lies between them, and the right margin is on the line. A head at
  // the start of the line moves with the left margin.
  void LeftMargin(int n) {
    const int column = style_.ColumnWidth();
    if (n * column + column > rightMargin_) return;
    const int old = leftMargin_;
    leftMargin_ = n * column;
    if (x_ == old || x_ < leftMargin_) x_ = leftMargin_;
  }
  void RightMargin(int n) {
    const int column = style_.ColumnWidth();
    if (n * column > LINE_WIDTH || n * column < leftMargin_ + column) return;
    rightMargin_ = n * column;
    x_ = std::min(x_, rightMargin_);
  }

  // ESC C n and ESC C NUL n: the page is n lines or n inches long, and the current line is its
  // top of form, as when the paper is set at the perforation before the command; it cancels
  // the skip over the perforation.
  void PageLength() {
    int n = 0;
    if (!Argument(n)) return;
    long long length = static_cast<long long>(n) * spacing_;
    if (n == 0) {
      if (!Argument(n)) return;
      if (n > MAX_PAGE_INCHES) return;
      length = static_cast<long long>(n) * UNITS_DOWN;
    } else if (n > MAX_PAGE_LINES || length > MAX_PAGE_INCHES * UNITS_DOWN) {
      return;
    }
    if (length <= 0) return;
    pageLength_ = length;
    topOfForm_ = y_;
    skip_ = 0;
  }

  // ESC N n: n lines above each perforation are skipped; at least a line of the page is left.
  void SkipOverPerforation(int n) {
    const long long skip = static_cast<long long>(n) * spacing_;
    if (n >= 1 && n <= MAX_PAGE_LINES && skip < pageLength_) skip_ = skip;
  }

  // ESC j n: the paper back n/216 inch, never above the top of its page or its sheet.
  void ReverseFeed(int n) {
    PrintLine();
    const long long sheetTop = y_ / paper_.length * paper_.length;
    if (y_ - n >= std::max(PageTop(y_), sheetTop)) y_ -= n;
  }

  // ESC ! n: 12 cpi, condensed, emphasised, double-strike, double width and underline at once.
  // Proportional spacing (bit 1) and italics (bit 6) print upright at the fixed pitch.
  void MasterSelect(int n) {
    style_.pitch = n & 1 ? ELITE : PICA;
    style_.condensed = n & 4;
    style_.emphasised = n & 8;
    style_.doubleStrike = n & 16;
    style_.doubleWidth = n & 32;
    style_.underline = n & 128;
  }

  // The ESC commands that take one byte.
  bool OneByteCommand(int command) {
    static constexpr std::string_view ONE_BYTE = "3AJjlQN\\$-WxUs!";
    if (ONE_BYTE.find(static_cast<char>(command)) == std::string_view::npos) return false;
    int n = 0;
    if (!Argument(n)) return true;
    switch (command) {
      case '3':
        spacing_ = n;
        break;
      case 'A':
        spacing_ = 3 * n;
        break;
      case 'J':
        FeedTo(y_ + n);
        break;
      case 'j':
        ReverseFeed(n);
        break;
      case 'l':
        LeftMargin(n);
        break;
      case 'Q':
        RightMargin(n);
        break;
      case 'N':
        SkipOverPerforation(n);
        break;
      case '-':
        Switch(n, style_.underline);
        break;
      case 'W':
        Switch(n, style_.doubleWidth);
        break;
      case '!':
        MasterSelect(n);
        break;
      case '$':
      case '\\': {
        int high = 0;
        if (!Argument(high)) break;
        const int units = n + 256 * high;
        if (command == '$')
          HeadTo(leftMargin_ + static_cast<long long>(units) * ABSOLUTE_UNIT);
        else
          HeadTo(x_ + static_cast<long long>(static_cast<std::int16_t>(units)) * RELATIVE_UNIT);
        break;
      }
      default:  // ESC x (draft glyphs serve NLQ too), ESC U, ESC s: nothing on the paper
        break;
    }
    return true;
  }

  // The ESC commands that take none or a list.
  bool OtherCommand(int command) {
    std::vector<int> list;
    switch (command) {
      case '@':
        Reset();
        return true;
      case '0':
        spacing_ = 27;
        return true;
      case '1':
        spacing_ = 21;
        return true;
      case '2':
        spacing_ = DEFAULT_SPACING;
        return true;
      case 'P':
      case 'M':
      case 'g':
        style_.pitch = command == 'P' ? PICA : command == 'M' ? ELITE : FIFTEEN_CPI;
        return true;
      case 0x0E:  // ESC SO, ESC SI: as SO and SI
      case 0x0F:
        Control(command);
        return true;
      case 'E':
      case 'F':
        style_.emphasised = command == 'E';
        return true;
      case 'G':
      case 'H':
        style_.doubleStrike = command == 'G';
        return true;
      case 'O':
        skip_ = 0;
        return true;
      case 'C':
        PageLength();
        return true;
      case 'D':
        if (ReadList(MAX_TABS, list)) tabs_ = Stops(list, MAX_TABS, style_.ColumnWidth());
        return true;
      case 'B':
        if (ReadList(MAX_VERTICAL_TABS, list))
          verticalTabs_ = Stops(list, MAX_VERTICAL_TABS, spacing_);
        return true;
      case '*':
        BitImageCommand(-1);
        return true;
      case 'K':
      case 'L':
      case 'Y':
      case 'Z':
        BitImageCommand(klyz_[KLYZ_LETTERS.find(static_cast<char>(command))]);
        return true;
      case '?': {
        if (!Need(2)) return true;
        const std::size_t which = KLYZ_LETTERS.find(static_cast<char>(Byte(0)));
        if (which != std::string_view::npos && Byte(1) < BIT_IMAGE_MODES)
          klyz_[which] = Byte(1);
        else
          ++Report().skippedCommands;
        i_ += 2;
        return true;
      }
      case '6':  // the upper control codes printable or not, the paper-out sensor, one line
      case '7':  // printed in one direction: nothing on the paper
      case '8':
      case '9':
      case '<':
        return true;
      default:
        return false;
    }
  }

  void Escape() {
    std::vector<int> ignored;
    if (!Need(2)) return;
    const int command = Byte(1);
    i_ += 2;
    if (OneByteCommand(command) || OtherCommand(command)) return;
    const int args = SKIPPED_ARGUMENTS[static_cast<std::size_t>(command)];
    if (args == NO_COMMAND) {
      ++Report().unknownCommands;
      return;
    }
    ++Report().skippedCommands;
    switch (command) {
      case '^':  // 9-pin graphics: two bytes a column
        if (Need(3)) Skip(3 + 2 * static_cast<std::size_t>(Word(1)));
        return;
      case '&':  // user characters n..m, an attribute and 11 bytes each
        if (Need(3))
          Skip(3 + (Byte(2) >= Byte(1) ? 12 * static_cast<std::size_t>(Byte(2) - Byte(1) + 1) : 0));
        return;
      case 'b':  // vertical tabs of a channel
        if (Skip(1)) ReadList(MAX_VERTICAL_TABS, ignored);
        return;
      case '(':  // a command that gives its own length
        if (Need(3)) Skip(3 + static_cast<std::size_t>(Word(1)));
        return;
      default:
        Skip(static_cast<std::size_t>(args));
        return;
    }
  }

  // The control codes. SO lasts until LF, VT, FF or DC4, not over CR. CAN empties the line
  // buffer: what the line holds since it was last printed is not printed, and the head goes
  // back to the left margin.
  void Control(int b) {
    switch (b) {
      case 8:  // BS
        HeadTo(x_ - style_.CellWidth());
        return;
      case 9:
        Tab();
        return;
      case 10:
        LineEnd(y_ + spacing_);
        return;
      case 11:
        VerticalTab();
        return;
      case 12:
        LineEnd(NextPageTop());
        return;
      case 13:
        PrintLine();
        x_ = leftMargin_;
        return;
      case 14:
        style_.lineDoubleWidth = true;
        return;
      case 15:
        style_.condensed = true;
        return;
      case 18:
        style_.condensed = false;
        return;
      case 20:
        style_.lineDoubleWidth = false;
        return;
      case 24:
        line_.clear();
        x_ = leftMargin_;
        return;
      // The bell, select and deselect printer (deselecting is a switch setting, left off here)
      // and delete: nothing on the paper.
      case 7:
      case 17:
      case 19:
      case 127:
        return;
      default:
        ++Report().skippedCommands;
        return;
    }
  }

  void Step() {
    const int b = s_[i_];
    if (b == 27) {
      Escape();
      return;
    }
    ++i_;
    if (b < 32 || b == 127)
      Control(b);
    else
      Text(b);
  }

  std::span<const std::uint8_t> s_;
  const PaperSize& paper_;
  std::size_t i_ = 0;
  int x_ = 0;
  long long y_ = 0;
  int spacing_ = DEFAULT_SPACING;
  std::array<int, 4> klyz_ = DEFAULT_KLYZ;
  TextStyle style_;
  int leftMargin_ = 0;
  int rightMargin_ = LINE_WIDTH;
  std::vector<long long> tabs_;          // from the left margin, in 1/720 inch
  std::vector<long long> verticalTabs_;  // from the top of form, in 1/216 inch
  long long topOfForm_ = 0;
  long long pageLength_;
  long long skip_ = 0;  // the skip over the perforation, 0 for none
  std::vector<HeldStrike> line_;
  const SheetSink& sink_;
  EscpReport report_;
  std::vector<PaperSheet> held_;  // sheets firstHeld_ on, not yet handed on
  PaperSheet spare_;
  long long firstHeld_ = 0;
  long long blankSheets_ = 0;  // blank sheets handed on once a sheet with a dot follows
  bool stopped_ = false;       // the sink wants no more sheets
};

std::string Count(long long n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

EscpReport InterpretEscp(std::span<const std::uint8_t> stream, const PaperSize& paper,
                         const SheetSink& sink) {
  return Printer(stream, paper, sink).Run();
}

void EscpSheets(std::span<const std::uint8_t> stream, const PaperSize& paper,
                const SheetSink& sink) {
  InterpretEscp(stream, paper, sink);
}

std::string DescribeEscpReport(const EscpReport& r) {
  std::string text;
  auto add = [&text](const std::string& part) { text += (text.empty() ? "" : ", ") + part; };
  if (r.skippedCommands) add(Count(r.skippedCommands, "command skipped", "commands skipped"));
  if (r.unknownCommands)
    add(Count(r.unknownCommands, "unknown command skipped", "unknown commands skipped"));
  if (r.cutOffDots)
    add(Count(r.cutOffDots, "dot past the right edge cut off", "dots past the right edge cut off"));
  if (r.dotsPastLastSheet)
    add(Count(r.dotsPastLastSheet, "dot", "dots") + " after sheet " + std::to_string(MAX_SHEETS) +
        " not printed");
  if (r.cutShort) add("the stream ends inside a command");
  return text;
}
