// F2: block and screen retrieves, the version 1.0 question, the placement limits, and damaged
// drawing files and companions, which end in a message with the picture intact.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/drawing_scripts.h"
#include "support/unprivileged.h"

namespace {

// The picture after a block image is put at (x, y) by overlay (L) or overwrite (W).
std::vector<std::uint8_t> Placed(std::vector<std::uint8_t> area,
                                 const std::vector<std::uint8_t>& image, int x, int y,
                                 char action) {
  const int w = image[0] | (image[1] << 8), h = image[2] | (image[3] << 8);
  const int rowBytes = (w + 7) / 8;
  for (int r = 0; r < h && y + r < 472; ++r)
    for (int c = 0; c < w; ++c) {
      const bool set = (image[4 + r * rowBytes + c / 8] >> (7 - c % 8)) & 1;
      std::uint8_t& byte = area[(y + r) * 80 + (x + c) / 8];
      const auto bit = static_cast<std::uint8_t>(0x80 >> ((x + c) % 8));
      if (set)
        byte |= bit;
      else if (action == 'W')
        byte &= static_cast<std::uint8_t>(~bit);
    }
  return area;
}

class Retrieve : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = ScratchDirectory();
    picture = RandomArea(21);
    WriteFileBytes(dir / "PIC.DRW", ScreenDrawing(picture));
  }
  // A block drawing file of the rectangle of a second random picture, with its companion.
  std::vector<std::uint8_t> WriteBlock(const std::string& base, int x1, int y1, int x2, int y2) {
    const auto image = BlockImage(RandomArea(22), x1, y1, x2, y2);
    WriteFileBytes(dir / (base + ".DRW"), MemoryImage(0x1234, image));
    WriteFileBytes(dir / (base + ".K"), CompanionRecord(x1, x2, y1, y2));
    return image;
  }
  // Retrieves PIC first, so that the picture is known, then runs the keys.
  HeadlessRun Run(const std::string& keys, const std::vector<std::string>& args = {}) {
    return RunHeadless(std::string(TO_SKETCH) + RetrieveVersion1Keys("PIC") + keys, args, dir);
  }
  std::filesystem::path dir;
  std::vector<std::uint8_t> picture;
};

TEST_F(Retrieve, ScreenWithoutCompanionAsksTheVersionQuestion) {
  HeadlessRun run = RunHeadless(std::string(TO_SKETCH) + "F2 y " + TypeName("pic.drw"), {}, dir);
  EXPECT_EQ(run.StatusLine(), " Version 1.0 file ? ...unpredictable results if not..  y / n ?");
  EXPECT_FALSE(run.Exists("PIC.K"));

  run = RunHeadless(std::string(TO_SKETCH) + "F2 y " + TypeName("PIC") + "n", {}, dir);
  EXPECT_FALSE(run.Exists("PIC.K"));
  EXPECT_EQ(DrawingArea(run, 320, 239), std::vector<std::uint8_t>(AREA_BYTES, 0));

  run = RunHeadless(std::string(TO_SKETCH) + "F2 y " + TypeName("PIC") + "y", {}, dir);
  EXPECT_EQ(run.StatusLine(), "OVERWRITE SCR   y/n ?");
  run = RunHeadless(std::string(TO_SKETCH) + "F2 y " + TypeName("PIC") + "y n", {}, dir);
  EXPECT_EQ(DrawingArea(run, 320, 239), std::vector<std::uint8_t>(AREA_BYTES, 0));
  run = RunHeadless(std::string(TO_SKETCH) + "F2 y " + TypeName("PIC") + "y y", {}, dir);
  EXPECT_EQ(DrawingArea(run, 320, 239), picture);
  EXPECT_FALSE(run.Exists("PIC.K"));
  // The name is offered next time.
  run = RunHeadless(std::string(TO_SKETCH) + "F2 y " + TypeName("PIC") + "y y F2 y", {}, dir);
  EXPECT_EQ(run.StatusLine().substr(0, 24), " RETRIEVE Specs: PIC.DRW");
}

// A retrieve writes and deletes nothing. A companion whose words add up to 0 or less, even an
// unrelated file, is left byte for byte by N at the version question and by a failed load; an
// empty one stays empty. A drawing without companion in a directory that may not be written
// is read all the same, and none is made there.
TEST_F(Retrieve, WritesAndDeletesNothing) {
  const std::vector<std::uint8_t> unrelated = {0x00, 0x80, 0, 0, 0, 0, 0, 0, 'n', 'o', 't', 'e'};
  const auto shortDrawing = MemoryImage(0xA000, RandomArea(29), 1000);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> drawing, companion;
    std::string keys;
  };
  const Case cases[] = {
      {"unrelated, N", ScreenDrawing(RandomArea(29)), unrelated, "n"},
      {"empty, N", ScreenDrawing(RandomArea(29)), {}, "n"},
      {"unrelated, failed load", shortDrawing, unrelated, "y y Space"},
      {"empty, failed load", shortDrawing, {}, "y y Space"},
  };
  for (const Case& c : cases) {
    WriteFileBytes(dir / "OLD.DRW", c.drawing);
    WriteFileBytes(dir / "OLD.K", c.companion);
    const HeadlessRun run = Run("F2 y " + TypeName("OLD") + c.keys + " Space");
    EXPECT_NE(run.StatusLine().find("SKETCH MODE"), std::string::npos) << c.what;
    EXPECT_EQ(DrawingArea(run, 320, 239), picture) << c.what;
    EXPECT_EQ(run.File("OLD.DRW"), c.drawing) << c.what;
    ASSERT_TRUE(run.Exists("OLD.K")) << c.what;
    EXPECT_EQ(run.File("OLD.K"), c.companion) << c.what;
  }

  std::filesystem::create_directory(dir / "RO");
  const auto other = RandomArea(30);
  WriteFileBytes(dir / "RO" / "V1.DRW", ScreenDrawing(other));
  RunUnprivileged(dir, [&] {
    std::filesystem::permissions(
        dir / "RO", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const HeadlessRun run = Run(RetrieveVersion1Keys("RO\\V1"));
    std::filesystem::permissions(dir / "RO", std::filesystem::perms::owner_all);
    EXPECT_EQ(DrawingArea(run, 320, 239), other);
    EXPECT_FALSE(run.Exists("RO/V1.K"));
    EXPECT_EQ(run.File("RO/V1.DRW"), ScreenDrawing(other));
  });
}

TEST_F(Retrieve, OverlayAndOverwriteOfABlock) {
  const auto image = WriteBlock("BLK", 10, 20, 109, 69);
  for (const char action : {'L', 'W'})
    for (const auto& [x, y] : {std::pair{200, 100}, std::pair{203, 7}}) {
      const HeadlessRun run = Run(RetrieveBlockKeys("BLK", x, y, action));
      EXPECT_EQ(DrawingArea(run, x, y), Placed(picture, image, x, y, action)) << action << x;
      EXPECT_TRUE(CursorAt(run, x, y));
    }
}

TEST_F(Retrieve, BlockThatDoesNotFitShowsTheLimits) {
  const auto image = WriteBlock("BLK", 10, 20, 109, 69);
  HeadlessRun run = Run(RetrieveBlockKeys("BLK", 600, 100, 'L'));
  EXPECT_EQ(run.StatusLine(), "MAX x= 540   MAX y= 423 ..any key");
  EXPECT_EQ(ShownArea(run), picture);
  run = Run(RetrieveBlockKeys("BLK", 600, 100, 'L') + "Space");
  EXPECT_NE(run.StatusLine().find("SKETCH MODE"), std::string::npos);

  // At the limits it fits exactly, its last row on the first row of the status line.
  run = Run(RetrieveBlockKeys("BLK", 540, 423, 'W'));
  EXPECT_EQ(DrawingArea(run, 540, 423), Placed(picture, image, 540, 423, 'W'));
  EXPECT_EQ(run.Pixel(639, 471), (image[4 + 48 * 13 + 12] >> 4) & 1);
}

// 80 bytes a row: 409 rows are a block of 32,724 bytes, 410 rows read the file as a screen.
TEST_F(Retrieve, BlockOrScreenBySizeOfTheCompanion) {
  const auto image = WriteBlock("WIDE", 0, 0, 639, 408);
  HeadlessRun run = Run("F2 y " + TypeName("WIDE"));
  EXPECT_EQ(run.StatusLine().substr(0, 39), "UpperLeftCorner to rec drawing..<enter>");
  run = Run(RetrieveBlockKeys("WIDE", 0, 0, 'W'));
  EXPECT_EQ(DrawingArea(run, 0, 0), Placed(picture, image, 0, 0, 'W'));

  const auto other = RandomArea(23);
  WriteFileBytes(dir / "TALL.DRW", ScreenDrawing(other));
  WriteFileBytes(dir / "TALL.K", CompanionRecord(0, 639, 0, 409));
  run = Run("F2 y " + TypeName("TALL"));
  EXPECT_EQ(run.StatusLine(), "OVERWRITE SCR   y/n ?");
  run = Run("F2 y " + TypeName("TALL") + "y");
  EXPECT_EQ(DrawingArea(run, 320, 239), other);
}

TEST_F(Retrieve, WaysOutChangeNothing) {
  WriteBlock("BLK", 10, 20, 109, 69);
  const KeysAndCursor cases[] = {
      {"F2 Esc", 320, 239},
      {"F2 n", 320, 239},
      {"F2 y Backspace*60 \"BLK\" Esc", 320, 239},
      {"F2 y " + TypeName("-1"), 320, 239},
      {"F2 y " + TypeName("BLK") + "Right*2 Esc", 336, 239},
      {"F2 y " + TypeName("BLK") + "Enter Esc", 320, 239},
  };
  for (const KeysAndCursor& c : cases) {
    const HeadlessRun run = Run(c.keys);
    EXPECT_EQ(DrawingArea(run, c.x, c.y), picture) << c.keys;
    EXPECT_EQ(run.File("BLK.K"), CompanionRecord(10, 109, 20, 69)) << c.keys;
    EXPECT_TRUE(CursorAt(run, c.x, c.y)) << c.keys;
  }
}

// Standard error and the event log name the file that was looked for.
TEST_F(Retrieve, MissingDrawingFileCreatesNoCompanion) {
  struct Case {
    const char* name;
    const char* drawingName;
    const char* lookedFor;
  };
  for (const Case c : {Case{"none", "NONE.DRW", "NONE.DRW"},
                       Case{"NODIR\\NONE.drw", "NODIR\\NONE.DRW", "NODIR/NONE.DRW"}}) {
    const char* name = c.name;
    HeadlessRun run = Run("F2 y " + TypeName(name));
    EXPECT_EQ(run.StatusLine(), "** DOES NOT EXIST .. Press any key to re-select **");
    const std::string path = (dir / c.lookedFor).string();
    EXPECT_TRUE(run.Logged("missing " + path)) << name;
    EXPECT_NE(run.errors.find("sorvane: drawing " + std::string(c.drawingName) +
                              " not found: looked for " + path + " in any case\n"),
              std::string::npos)
        << run.errors;
    run = Run("F2 y " + TypeName(name) + "Space");
    EXPECT_NE(run.StatusLine().find("SKETCH MODE"), std::string::npos);
    EXPECT_FALSE(run.Exists("NONE.K"));
    EXPECT_FALSE(run.Exists("NONE.DRW"));
    EXPECT_FALSE(run.Exists("NODIR"));
    EXPECT_EQ(DrawingArea(run, 320, 239), picture);
  }
}

// The drive not ready at the existence test, aborted: nothing is opened or created.
TEST_F(Retrieve, AbortedExistenceTestCreatesNoCompanion) {
  WriteFileBytes(dir / "V1.DRW", ScreenDrawing(RandomArea(24)));
  HeadlessRun run = RunHeadless(std::string(TO_SKETCH) + "F2 y " + TypeName("V1") + "a",
                                {"--fault", "open=71"}, dir);
  EXPECT_FALSE(run.Exists("V1.K"));
  run = RunHeadless(std::string(TO_SKETCH) + "F2 y " + TypeName("V1") + "r y y",
                    {"--fault", "open=71"}, dir);
  EXPECT_EQ(DrawingArea(run, 320, 239), RandomArea(24));
}

// Damaged pairs. Each ends in a message; after the keys that dismiss it the program goes on in
// sketch mode with the picture exactly as it was: a file that cannot be loaded whole puts
// nothing on the screen. A drawing file that is there but damaged (empty, or shorter than its
// length field says) is not called missing: its one message is the SORRY of the path.
struct Damage {
  const char* what;
  std::vector<std::uint8_t> drawing;
  std::vector<std::uint8_t> companion;  // none when empty
  std::string keys;                     // after the name, up to the last message
  const char* message;
};

std::vector<std::uint8_t> Truncated(std::vector<std::uint8_t> bytes, std::size_t n) {
  bytes.resize(n);
  return bytes;
}

TEST_F(Retrieve, DamagedFilesEndInAMessage) {
  const auto bad = RandomArea(25);
  const auto block = BlockImage(RandomArea(26), 8, 8, 23, 9);
  const char* SORRY_SCREEN = "SORRY..press any key*";
  const char* SORRY_BLOCK = "-SORRY..press any key-";
  const Damage cases[] = {
      {"empty drawing file", {}, {}, "y y", SORRY_SCREEN},
      {"6 bytes", Truncated(ScreenDrawing(bad), 6), {}, "y y", SORRY_SCREEN},
      {"shorter than its length", Truncated(ScreenDrawing(bad), 1007), {}, "y y", SORRY_SCREEN},
      {"length field past the area",
       MemoryImage(0xA000, std::vector<std::uint8_t>(40000, 0x5A)),
       {},
       "y y",
       SORRY_SCREEN},
      {"length field short of the area", MemoryImage(0xA000, bad, 1000), {}, "y y", SORRY_SCREEN},
      {"block read as a screen", MemoryImage(0, block), {}, "y y", SORRY_SCREEN},
      {"block longer than its buffer", MemoryImage(0, std::vector<std::uint8_t>(100, 0xFF)),
       CompanionRecord(8, 23, 8, 9), "Enter", SORRY_BLOCK},
      {"block shorter than its length", Truncated(MemoryImage(0, block), 10),
       CompanionRecord(8, 23, 8, 9), "Enter", SORRY_BLOCK},
      {"block not of its companion", MemoryImage(0, block), CompanionRecord(8, 23, 8, 10), "Enter",
       SORRY_BLOCK},
      {"block length short of its companion", MemoryImage(0, block, 6),
       CompanionRecord(8, 23, 8, 9), "Enter", SORRY_BLOCK},
      {"companion of 3 bytes", MemoryImage(0, block), {0x08, 0x00, 0x17}, "Enter", SORRY_BLOCK},
      {"corners reversed", MemoryImage(0, block), CompanionRecord(23, 8, 9, 8), "", SORRY_SCREEN},
      {"corners reversed, block size", MemoryImage(0, block), CompanionRecord(100, 50, 100, 0), "",
       SORRY_BLOCK},
      {"corner off the right", MemoryImage(0, block), CompanionRecord(600, 700, 10, 20), "",
       SORRY_BLOCK},
      {"corner left of the screen", MemoryImage(0, block), CompanionRecord(-5, 100, 0, 10), "",
       SORRY_BLOCK},
      {"huge corners", ScreenDrawing(bad), CompanionRecord(0, 3000, 0, 3000), "", SORRY_SCREEN},
      {"negative sizes after version 1.0", MemoryImage(0, block), CompanionRecord(-10, 20, -10, 0),
       "y", SORRY_BLOCK},
  };
  for (const Damage& c : cases) {
    WriteFileBytes(dir / "BAD.DRW", c.drawing);
    std::filesystem::remove(dir / "BAD.K");
    if (!c.companion.empty()) WriteFileBytes(dir / "BAD.K", c.companion);
    const std::string keys = "F2 y " + TypeName("BAD") + c.keys;
    HeadlessRun run = Run(keys);
    EXPECT_EQ(run.StatusLine(), c.message) << c.what;
    run = Run(keys + " Space");
    EXPECT_NE(run.StatusLine().find("SKETCH MODE"), std::string::npos) << c.what;
    EXPECT_TRUE(!run.log.empty() && run.log.back() == "end keys") << c.what;
    EXPECT_EQ(DrawingArea(run, 320, 239), picture) << c.what;
    EXPECT_EQ(run.File("BAD.DRW"), c.drawing) << c.what;
    EXPECT_EQ(run.Exists("BAD.K"), !c.companion.empty()) << c.what;
    if (!c.companion.empty()) {
      EXPECT_EQ(run.File("BAD.K"), c.companion) << c.what;
    }
  }
}

// Bytes past the end of a whole drawing file are not read.
TEST_F(Retrieve, TrailingBytesAreIgnored) {
  const auto other = RandomArea(27);
  auto file = ScreenDrawing(other);
  file.resize(file.size() + 300, 0xFF);
  WriteFileBytes(dir / "LONG.DRW", file);
  const HeadlessRun run = Run(RetrieveVersion1Keys("LONG"));
  EXPECT_EQ(DrawingArea(run, 320, 239), other);
  EXPECT_NE(run.StatusLine().find("SKETCH MODE"), std::string::npos);
}

// Only regular files are read as drawings or companions: a FIFO (which would wait for a writer
// for ever), a device or a directory is refused at once, and nothing changes. A save onto one
// is refused in the same way and leaves it as it was.
TEST_F(Retrieve, OnlyRegularFilesAreOpened) {
  const auto other = ScreenDrawing(RandomArea(28));
  const auto record = CompanionRecord(0, 639, 0, 472);
  enum Kind { FIFO, DIRECTORY, DEVICE };
  auto make = [&](const std::filesystem::path& path, Kind kind) {
    if (kind == FIFO) {
      ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
    }
    if (kind == DIRECTORY) std::filesystem::create_directory(path);
    if (kind == DEVICE) std::filesystem::create_symlink("/dev/zero", path);
  };
  const std::string retrieve = "F2 y " + TypeName("X");
  const std::string save = "F1 y " + TypeName("X") + "Ctrl-Home Enter Ctrl-End Enter";
  for (const Kind kind : {FIFO, DIRECTORY, DEVICE}) {
    for (const char* odd : {"X.DRW", "X.K"}) {
      for (const char* name : {"X.DRW", "X.K"}) std::filesystem::remove_all(dir / name);
      if (std::string(odd) == "X.DRW") {
        WriteFileBytes(dir / "X.K", record);
      } else {
        WriteFileBytes(dir / "X.DRW", other);
      }
      make(dir / odd, kind);
      for (const std::string& keys : {retrieve, save}) {
        HeadlessRun run = Run(keys);
        EXPECT_EQ(run.StatusLine(), "** Path/File access error **   press any key")
            << kind << odd << keys;
        run = Run(keys + " Space");
        EXPECT_NE(run.StatusLine().find("SKETCH MODE"), std::string::npos) << kind << odd;
        const bool saved = keys == save;
        EXPECT_EQ(DrawingArea(run, saved ? 631 : 320, saved ? 472 : 239),
                  saved ? WithoutMargin(picture) : picture)
            << kind << odd;
        const auto status = std::filesystem::symlink_status(dir / odd).type();
        EXPECT_EQ(status, kind == FIFO        ? std::filesystem::file_type::fifo
                          : kind == DIRECTORY ? std::filesystem::file_type::directory
                                              : std::filesystem::file_type::symlink)
            << kind << odd;
        const char* regular = std::string(odd) == "X.DRW" ? "X.K" : "X.DRW";
        EXPECT_EQ(run.File(regular), std::string(odd) == "X.DRW" ? record : other) << kind << odd;
      }
    }
  }
}

// A base typed as lpt1: names the files LPT1:.DRW and LPT1:.K like any other base; neither the
// save nor the retrieve opens the printer or starts its command.
TEST_F(Retrieve, ATypedPrinterNameIsAFile) {
  const std::vector<std::string> printer = {"--printer", "|touch PRINTED"};
  const auto image = BlockImage(WithoutMargin(picture), 8, 8, 23, 9);
  const HeadlessRun run =
      Run(SaveKeys("lpt1:", 8, 8, 23, 9) + "Space " + RetrieveBlockKeys("lpt1:", 100, 100, 'W'),
          printer);
  EXPECT_EQ(run.File("LPT1:.DRW"), MemoryImage(0, image));
  EXPECT_EQ(run.File("LPT1:.K"), CompanionRecord(8, 23, 8, 9));
  EXPECT_EQ(DrawingArea(run, 100, 100), Placed(WithoutMargin(picture), image, 100, 100, 'W'));
  EXPECT_FALSE(run.Exists("PRINTED"));
}

}  // namespace
