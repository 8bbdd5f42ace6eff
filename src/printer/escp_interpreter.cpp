#include "printer/escp_interpreter.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "machine/text.h"

namespace {

constexpr int PIN_PITCH = 3;         // pins are 1/72 inch apart
constexpr int PINS = 8;              // of the 9, the 8 that bit images and text use
constexpr int DEFAULT_SPACING = 36;  // 1/6 inch
constexpr int CELL = 72;             // a character cell is 1/10 inch
constexpr int FONT_COLUMN = CELL / 8;
constexpr int BIT_IMAGE_MODES = 7;
// Column pitch of the bit-image modes: 60, 120, 120, 240, 80, 72 and 90 columns per inch.
constexpr std::array<int, BIT_IMAGE_MODES> MODE_PITCH = {12, 6, 6, 3, 9, 10, 8};
constexpr std::array<int, 4> DEFAULT_KLYZ = {0, 1, 2, 3};  // ESC K, L, Y, Z
// The letters of the four bit-image commands whose modes ESC ? reassigns, in klyz_ order.
constexpr std::string_view KLYZ_LETTERS = "KLYZ";

// The two high-speed modes: a pin cannot fire in two adjacent columns.
bool HighSpeed(int mode) {
  return mode == 2 || mode == 3;
}

// What an ESC command of the 9-pin command set that the printer skips takes after it: a count
// of argument bytes, or OWN_LENGTH for a command whose arguments say how many they are. NO_COMMAND
// for the bytes that name no command and for the commands the printer carries out.
constexpr int NO_COMMAND = -1;
constexpr int OWN_LENGTH = -2;
constexpr std::array<int, 256> SkippedArguments() {
  std::array<int, 256> args{};
  for (int& a : args) a = NO_COMMAND;
  for (const char c :
       {'#', '4', '5', '6', '7', '8', '9', '<', '=', '>', 'E', 'F', 'G', 'H', 'M', 'O', 'P', 'T'})
    args[static_cast<unsigned char>(c)] = 0;
  args[0x0E] = 0;  // ESC SO, ESC SI: double width, condensed
  args[0x0F] = 0;
  for (const char c : {' ', '!', '%', '-', '/', 'I', 'N', 'Q', 'R', 'S', 'U', 'W',
                       'a', 'i', 'j', 'k', 'l', 'm', 'p', 'q', 's', 't', 'w', 'x'})
    args[static_cast<unsigned char>(c)] = 1;
  args[0x19] = 1;  // ESC EM: cut-sheet feeder
  for (const char c : {'$', '\\', 'e', 'f'}) args[static_cast<unsigned char>(c)] = 2;
  args[':'] = 3;
  for (const char c : {'^', '&', 'C', 'B', 'D', 'b', '('})
    args[static_cast<unsigned char>(c)] = OWN_LENGTH;
  return args;
}
constexpr std::array<int, 256> SKIPPED_ARGUMENTS = SkippedArguments();

class Printer {
 public:
  Printer(std::span<const std::uint8_t> stream, const PaperSize& paper, const SheetSink& sink)
      : s_(stream), paper_(paper), sink_(sink) {}

  EscpReport Run() {
    while (i_ < s_.size() && !report_.cutShort && !stopped_) Step();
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

  void Move(int across) { x_ = std::min(x_ + across, LINE_WIDTH); }
  void Feed(long long down) {
    y_ += down;
    x_ = 0;
  }

  void StrikePin(int headX, int pin) {
    if (headX >= LINE_WIDTH) {
      ++Report().cutOffDots;
      return;
    }
    const long long y = y_ + static_cast<long long>(PIN_PITCH) * pin;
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
        if (set) StrikePin(x_, pin);
      }
      Move(pitch);
    }
    i_ += n;
  }

  // ESC * m, ESC K, ESC L, ESC Y, ESC Z: i is at nL; mode -1 reads m first.
  void BitImageCommand(int mode) {
    if (mode < 0) {
      if (!Need(1)) return;
      mode = Byte(0);
      ++i_;
    }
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

  void Text(int code) {
    for (int row = 0; row < PINS; ++row) {
      const int bits = SCREEN_FONT_8X8[code][row];
      for (int column = 0; column < 8; ++column)
        if ((bits >> (7 - column)) & 1) StrikePin(x_ + FONT_COLUMN * column, row);
    }
    Move(CELL);
  }

  // A list of arguments ended by NUL, at most max bytes before it.
  void SkipList(std::size_t max) {
    for (std::size_t k = 0; k <= max; ++k) {
      if (!Need(1)) return;
      if (s_[i_++] == 0) return;
    }
  }

  void Escape() {
    if (!Need(2)) return;
    const int command = Byte(1);
    i_ += 2;
    switch (command) {
      case '@':
        spacing_ = DEFAULT_SPACING;
        klyz_ = DEFAULT_KLYZ;
        x_ = 0;
        return;
      case '0':
        spacing_ = 27;
        return;
      case '1':
        spacing_ = 21;
        return;
      case '2':
        spacing_ = DEFAULT_SPACING;
        return;
      case '3':
      case 'A':
      case 'J':
        if (!Need(1)) return;
        if (command == '3') spacing_ = Byte(0);
        if (command == 'A') spacing_ = 3 * Byte(0);
        if (command == 'J') y_ += Byte(0);
        ++i_;
        return;
      case '*':
        BitImageCommand(-1);
        return;
      case 'K':
      case 'L':
      case 'Y':
      case 'Z':
        BitImageCommand(klyz_[KLYZ_LETTERS.find(static_cast<char>(command))]);
        return;
      case '?': {
        if (!Need(2)) return;
        const std::size_t which = KLYZ_LETTERS.find(static_cast<char>(Byte(0)));
        if (which != std::string_view::npos && Byte(1) < BIT_IMAGE_MODES)
          klyz_[which] = Byte(1);
        else
          ++Report().skippedCommands;
        i_ += 2;
        return;
      }
      default:
        break;
    }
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
      case 'C':  // page length in lines, or NUL and inches
        if (Need(1)) Skip(Byte(0) == 0 ? 2 : 1);
        return;
      case 'B':  // vertical tabs
        SkipList(16);
        return;
      case 'D':  // horizontal tabs
        SkipList(32);
        return;
      case 'b':  // vertical tabs of a channel
        if (Skip(1)) SkipList(16);
        return;
      case '(':  // a command that gives its own length
        if (Need(3)) Skip(3 + static_cast<std::size_t>(Word(1)));
        return;
      default:
        Skip(static_cast<std::size_t>(args));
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
    if (b == 13) {
      x_ = 0;
    } else if (b == 10) {
      Feed(spacing_);
    } else if (b == 12) {
      Feed(paper_.length - y_ % paper_.length);
    } else if (b < 32 || b == 127) {
      ++Report().skippedCommands;
    } else {
      Text(b);
    }
  }

  std::span<const std::uint8_t> s_;
  const PaperSize& paper_;
  std::size_t i_ = 0;
  int x_ = 0;
  long long y_ = 0;
  int spacing_ = DEFAULT_SPACING;
  std::array<int, 4> klyz_ = DEFAULT_KLYZ;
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

EscpPrint InterpretEscp(std::span<const std::uint8_t> stream, const PaperSize& paper) {
  EscpPrint print;
  print.report = InterpretEscp(stream, paper, [&print](const PaperSheet& sheet) {
    print.sheets.push_back(sheet);
    return true;
  });
  return print;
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
