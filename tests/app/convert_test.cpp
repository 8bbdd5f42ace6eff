// "sorvane convert" end to end: drawing pairs to PNG and PBM and back, pictures of every PNG
// kind made into drawings, dithering and fitting, F2 of a converted picture, and bad input.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>

#include <cstdio>
#include <map>

#include "platform/png_reader.h"
#include "support/drawing_scripts.h"
#include "support/headless.h"
#include "support/unprivileged.h"

namespace {

namespace fs = std::filesystem;

ProgramRun Convert(const fs::path& dir, std::vector<std::string> args) {
  args.insert(args.begin(), "convert");
  return RunProgram(args, dir);
}

// A 1-bit picture as rows of 0 (paper) and 1 (ink).
using Pixels = std::vector<std::vector<int>>;

// The ink of a PNG made by convert in its default colours: black ink on white paper.
Pixels InkOfPng(const std::vector<std::uint8_t>& png) {
  GreyImage image;
  std::string problem;
  EXPECT_TRUE(DecodePng(png, image, problem)) << problem;
  Pixels ink(image.height, std::vector<int>(image.width));
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const int grey = image.grey[static_cast<std::size_t>(y) * image.width + x];
      EXPECT_TRUE(grey == 0 || grey == 255);
      ink[y][x] = grey == 0;
    }
  return ink;
}

// The pixels of a block drawing file.
Pixels InkOfBlockDrawing(const std::vector<std::uint8_t>& drw) {
  const int w = drw[7] | drw[8] << 8, h = drw[9] | drw[10] << 8, rowBytes = (w + 7) / 8;
  Pixels ink(h, std::vector<int>(w));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) ink[y][x] = (drw[11 + y * rowBytes + x / 8] >> (7 - x % 8)) & 1;
  return ink;
}

// A PNG written by libpng itself. samples holds, row after row, the channels of each pixel.
void WritePng(const fs::path& path, int width, int height, int colourType, int depth,
              bool interlaced, const std::vector<int>& samples,
              const std::vector<png_color>& palette = {}, const std::vector<png_byte>& alpha = {}) {
  FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_TRUE(file);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, depth, colourType,
               interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  if (!alpha.empty())
    png_set_tRNS(png, info, alpha.data(), static_cast<int>(alpha.size()), nullptr);
  png_write_info(png, info);
  const int channels = png_get_channels(png, info);
  // Packs the samples of each row at the file's depth, most significant bits first.
  const std::size_t rowBytes = png_get_rowbytes(png, info);
  std::vector<std::vector<png_byte>> rows(height, std::vector<png_byte>(rowBytes, 0));
  for (int y = 0; y < height; ++y)
    for (int i = 0; i < width * channels; ++i) {
      const int s = samples[static_cast<std::size_t>(y) * width * channels + i];
      if (depth == 16) {
        rows[y][2 * i] = static_cast<png_byte>(s >> 8);
        rows[y][2 * i + 1] = static_cast<png_byte>(s & 0xFF);
      } else {
        const int bit = i * depth;
        rows[y][bit / 8] |= static_cast<png_byte>(s << (8 - depth - bit % 8));
      }
    }
  std::vector<png_bytep> pointers;
  for (auto& row : rows) pointers.push_back(row.data());
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
}

std::vector<std::string> Listing(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename() != ".run") names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A block drawing pair of random pixels, as save writes the rectangle (0, 0)..(w - 1, h - 1).
void WriteRandomBlockPair(const fs::path& dir, const std::string& base, int w, int h,
                          unsigned seed) {
  WriteFileBytes(dir / (base + ".DRW"),
                 MemoryImage(0, BlockImage(RandomArea(seed), 0, 0, w - 1, h - 1)));
  WriteFileBytes(dir / (base + ".K"), CompanionRecord(0, w - 1, 0, h - 1));
}

TEST(Convert, BlockDrawingsComeBackByteForByteThroughPngAndPbm) {
  std::mt19937 random(15);
  // Widths that are and are not whole bytes, the narrowest and the widest blocks, and the
  // tallest blocks; a single row needs more than 8 pixels to be read as a block.
  std::vector<std::pair<int, int>> sizes = {
      {1, 2},   {9, 1},     {8, 8},     {7, 3},     {9, 40},  {16, 2},   {17, 5},   {63, 63},
      {100, 7}, {631, 414}, {632, 414}, {625, 414}, {1, 472}, {80, 472}, {320, 472}};
  for (int i = 0; i < 12; ++i) {
    const int w = 1 + static_cast<int>(random() % 632);
    const int maxH = std::min(472, (32767 - 4) / ((w + 7) / 8));
    sizes.push_back({w, 2 + static_cast<int>(random() % (maxH - 1))});
  }
  const fs::path dir = ScratchDirectory();
  unsigned seed = 1;
  for (const auto& [w, h] : sizes) {
    const std::string what = std::to_string(w) + " x " + std::to_string(h);
    WriteRandomBlockPair(dir, "PIC", w, h, ++seed);
    for (const char* picture : {"pic.png", "pic.pbm"}) {
      ASSERT_EQ(Convert(dir, {"PIC.DRW", picture}).status, 0) << what;
      const ProgramRun back = Convert(dir, {picture, "OUT.DRW"});
      ASSERT_EQ(back.status, 0) << what << ": " << back.errors;
      EXPECT_EQ(ReadFileBytes(dir / "OUT.DRW"), ReadFileBytes(dir / "PIC.DRW"))
          << what << " " << picture;
      EXPECT_EQ(ReadFileBytes(dir / "OUT.K"), ReadFileBytes(dir / "PIC.K"))
          << what << " " << picture;
    }
    // The PBM holds the block's own rows, a set bit for ink.
    const auto drw = ReadFileBytes(dir / "PIC.DRW");
    const std::string header = "P4\n" + std::to_string(w) + " " + std::to_string(h) + "\n";
    std::vector<std::uint8_t> pbm(header.begin(), header.end());
    pbm.insert(pbm.end(), drw.begin() + 11, drw.end());
    EXPECT_EQ(ReadFileBytes(dir / "pic.pbm"), pbm) << what;
  }
}

TEST(Convert, ScreenDrawingsComeBackByteForByte) {
  const fs::path dir = ScratchDirectory();
  const auto area = RandomArea(7);
  WriteFileBytes(dir / "SCR.DRW", ScreenDrawing(area));
  WriteFileBytes(dir / "SCR.K", CompanionRecord(0, 639, 0, 472));
  for (const char* picture : {"scr.png", "scr.pbm"}) {
    ASSERT_EQ(Convert(dir, {"SCR.DRW", picture}).status, 0);
    ASSERT_EQ(Convert(dir, {picture, "OUT.DRW"}).status, 0);
    EXPECT_EQ(ReadFileBytes(dir / "OUT.DRW"), ReadFileBytes(dir / "SCR.DRW")) << picture;
    EXPECT_EQ(ReadFileBytes(dir / "OUT.K"), ReadFileBytes(dir / "SCR.K")) << picture;
  }
  const Pixels ink = InkOfPng(ReadFileBytes(dir / "scr.png"));
  ASSERT_EQ(ink.size(), 472u);
  ASSERT_EQ(ink[0].size(), 640u);
  for (int y = 0; y < 472; y += 37)
    for (int x = 0; x < 640; ++x) ASSERT_EQ(ink[y][x], AreaPixel(area, x, y)) << x << "," << y;

  // A version 1.0 file has no companion: read as the whole drawing area, it comes back the same
  // with the companion of a whole screen. So does a screen that save marked narrower.
  fs::remove(dir / "SCR.K");
  ASSERT_EQ(Convert(dir, {"SCR.DRW", "v1.pbm"}).status, 0);
  EXPECT_EQ(ReadFileBytes(dir / "v1.pbm"), ReadFileBytes(dir / "scr.pbm"));
  WriteFileBytes(dir / "SCR.K", CompanionRecord(0, 631, 0, 472));
  ASSERT_EQ(Convert(dir, {"SCR.DRW", "marked.png"}).status, 0);
  ASSERT_EQ(Convert(dir, {"marked.png", "M.DRW"}).status, 0);
  EXPECT_EQ(ReadFileBytes(dir / "M.DRW"), ReadFileBytes(dir / "SCR.DRW"));
  EXPECT_EQ(ReadFileBytes(dir / "M.K"), CompanionRecord(0, 639, 0, 472));
}

std::string Text(const std::vector<std::uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// "-" reads standard input and writes standard output (of the kind --to names), byte for byte
// what the files would hold. Standard input is known by its first bytes; a drawing from it has
// no companion, so only a whole screen comes through.
TEST(Convert, StandardInputAndOutputHoldWhatFilesWould) {
  const fs::path dir = ScratchDirectory();
  WriteRandomBlockPair(dir, "PIC", 45, 20, 3);
  WriteFileBytes(dir / "SCR.DRW", ScreenDrawing(RandomArea(4)));
  ASSERT_EQ(Convert(dir, {"PIC.DRW", "pic.png"}).status, 0);
  ASSERT_EQ(Convert(dir, {"PIC.DRW", "pic.pbm"}).status, 0);
  struct Case {
    std::vector<std::string> toFile;
    const char* written;  // by toFile
    std::vector<std::string> throughDash;
    const char* input;  // the file given on standard input, or nothing
  };
  const Case pictures[] = {
      {{"PIC.DRW", "a.png"}, "a.png", {"PIC.DRW", "-", "--to", "png"}, nullptr},
      {{"PIC.DRW", "a.pbm"}, "a.pbm", {"PIC.DRW", "-", "--to", "pbm"}, nullptr},
      {{"PIC.DRW", "b.png", "--scale", "3", "--colours", "screen"},
       "b.png",
       {"PIC.DRW", "-", "--scale", "3", "--colours", "screen", "--to", "png"},
       nullptr},
      {{"SCR.DRW", "c.png"}, "c.png", {"-", "-", "--to", "png"}, "SCR.DRW"},
      {{"SCR.DRW", "c.pbm"}, "c.pbm", {"-", "c2.pbm"}, "SCR.DRW"},
      {{"PIC.DRW", "d.png", "--to", "png"}, "d.png", {"PIC.DRW", "d2.png"}, nullptr},
  };
  for (const Case& c : pictures) {
    ASSERT_EQ(Convert(dir, c.toFile).status, 0) << c.written;
    std::vector<std::string> args = c.throughDash;
    args.insert(args.begin(), "convert");
    const ProgramRun run = RunProgram(args, dir, c.input ? Text(ReadFileBytes(dir / c.input)) : "");
    ASSERT_EQ(run.status, 0) << c.written << ": " << run.errors;
    const std::string expected = Text(ReadFileBytes(dir / c.written));
    ASSERT_FALSE(expected.empty()) << c.written;
    if (c.throughDash[1] == "-")
      EXPECT_TRUE(run.output == expected) << c.written;
    else
      EXPECT_TRUE(Text(ReadFileBytes(dir / c.throughDash[1])) == expected) << c.written;
  }
  // Pictures into drawing pairs.
  for (const char* picture : {"pic.png", "pic.pbm"}) {
    ASSERT_EQ(Convert(dir, {picture, "FILE.DRW"}).status, 0);
    const ProgramRun run =
        RunProgram({"convert", "-", "STDIN.DRW"}, dir, Text(ReadFileBytes(dir / picture)));
    ASSERT_EQ(run.status, 0) << picture << ": " << run.errors;
    EXPECT_EQ(ReadFileBytes(dir / "STDIN.DRW"), ReadFileBytes(dir / "FILE.DRW")) << picture;
    EXPECT_EQ(ReadFileBytes(dir / "STDIN.K"), ReadFileBytes(dir / "FILE.K")) << picture;
    EXPECT_EQ(ReadFileBytes(dir / "STDIN.DRW"), ReadFileBytes(dir / "PIC.DRW")) << picture;
  }
  // What cannot come through: one line each.
  const struct {
    std::vector<std::string> args;
    const char* input;
    int status;
    const char* says;
  } refused[] = {
      {{"-", "x.png"}, "PIC.DRW", 1, "standard input brings no companion"},
      {{"-", "x.png"}, "PIC.K", 1, "standard input: it is neither"},
      {{"-", "x.png"}, nullptr, 1, "standard input: it is empty"},
      {{"pic.png", "-", "--to", "drw"}, nullptr, 2, "a drawing pair cannot go to standard output"},
      {{"pic.png", "-"}, nullptr, 2, "needs --to"},
      {{"PIC.DRW", "x.pbm", "--to", "png"}, nullptr, 2, "does not agree with x.pbm"},
  };
  const std::vector<std::string> before = Listing(dir);
  for (const auto& c : refused) {
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), "convert");
    const ProgramRun run = RunProgram(args, dir, c.input ? Text(ReadFileBytes(dir / c.input)) : "");
    EXPECT_EQ(run.status, c.status) << c.says;
    EXPECT_EQ(run.output, "") << c.says;
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
  }
  EXPECT_EQ(Listing(dir), before);
}

TEST(Convert, PicturesBecomeBlocksOrScreensAsSaveWouldWriteThem) {
  struct Case {
    int w, h;
    bool block;
    std::vector<std::uint8_t> companion;
  };
  const Case cases[] = {
      {632, 414, true, CompanionRecord(0, 631, 0, 413)},
      {632, 415, false, CompanionRecord(0, 631, 0, 414)},  // 32,789 bytes: save writes a screen
      {633, 10, false, CompanionRecord(0, 639, 0, 472)},   // wider than save can mark
      {8, 1, false, CompanionRecord(0, 639, 0, 472)},      // 5 bytes: read as a screen
      {1, 1, false, CompanionRecord(0, 639, 0, 472)},
  };
  const fs::path dir = ScratchDirectory();
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.w) + " x " + std::to_string(c.h);
    std::vector<std::uint8_t> pbm;
    const std::string header = "P4\n" + std::to_string(c.w) + " " + std::to_string(c.h) + "\n";
    pbm.assign(header.begin(), header.end());
    for (int y = 0; y < c.h; ++y) {
      pbm.push_back(0x80);
      pbm.resize(pbm.size() + (c.w + 7) / 8 - 1, 0);
    }
    WriteFileBytes(dir / "in.pbm", pbm);
    ASSERT_EQ(Convert(dir, {"in.pbm", "OUT.DRW"}).status, 0) << what;
    EXPECT_EQ(ReadFileBytes(dir / "OUT.K"), c.companion) << what;
    const auto drw = ReadFileBytes(dir / "OUT.DRW");
    if (c.block) {
      EXPECT_EQ(drw.size(), 7u + static_cast<std::size_t>((c.w + 7) / 8) * c.h + 4) << what;
    } else {
      ASSERT_EQ(drw.size(), 37767u) << what;
      EXPECT_EQ(drw[2], 0xA0) << what;
      // Column 0 of the first h rows is ink, nothing else.
      std::vector<std::uint8_t> area(AREA_BYTES, 0);
      for (int y = 0; y < c.h; ++y) SetBit(area, 0, y);
      EXPECT_EQ(drw, ScreenDrawing(area)) << what;
    }
  }
}

TEST(Convert, DrawingMadeInTheProgramHasItsPixelsInThePng) {
  // A circle, filled, with text above it; saved as a block and as the whole screen.
  const std::string keys = std::string(TO_SKETCH) + "F10 d " + "Left*20 Enter Right*20 Enter y " +
                           "F8 2 F7 n r \"Drawn by SORVANE\" Esc " +
                           SaveKeys("BLK", 61, 3, 402, 300) + "Space " +
                           SaveKeys("SCR", 0, 0, 631, 472) + "Space Idle\n";
  HeadlessRun run = RunHeadless(keys);
  ASSERT_TRUE(run.Exists("BLK.DRW") && run.Exists("SCR.DRW")) << run.StatusLine();
  const auto area = DrawingArea(run, 631, 472);
  ASSERT_GT(std::count_if(area.begin(), area.end(), [](std::uint8_t b) { return b != 0; }), 500);

  ASSERT_EQ(Convert(run.dir, {"BLK.DRW", "blk.png"}).status, 0);
  ASSERT_EQ(Convert(run.dir, {"SCR.DRW", "scr.png"}).status, 0);
  const Pixels block = InkOfPng(ReadFileBytes(run.dir / "blk.png"));
  ASSERT_EQ(block.size(), 298u);
  ASSERT_EQ(block[0].size(), 342u);
  for (int y = 0; y < 298; ++y)
    for (int x = 0; x < 342; ++x) ASSERT_EQ(block[y][x], AreaPixel(area, 61 + x, 3 + y));
  const Pixels screen = InkOfPng(ReadFileBytes(run.dir / "scr.png"));
  ASSERT_EQ(screen.size(), 472u);
  for (int y = 0; y < 472; ++y)
    for (int x = 0; x < 640; ++x) ASSERT_EQ(screen[y][x], AreaPixel(area, x, y));

  // --invert, --scale and the screen's colours.
  ASSERT_EQ(Convert(run.dir, {"BLK.DRW", "big.png", "--scale", "3", "--invert"}).status, 0);
  const Pixels big = InkOfPng(ReadFileBytes(run.dir / "big.png"));
  ASSERT_EQ(big.size(), 3 * 298u);
  for (int y = 0; y < 3 * 298; y += 7)
    for (int x = 0; x < 3 * 342; ++x) ASSERT_EQ(big[y][x], 1 - block[y / 3][x / 3]);
  ASSERT_EQ(Convert(run.dir, {"BLK.DRW", "colours.png", "--colours", "screen"}).status, 0);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  const auto colours = ReadFileBytes(run.dir / "colours.png");
  ASSERT_TRUE(png_image_begin_read_from_memory(&image, colours.data(), colours.size()));
  EXPECT_TRUE(image.format & PNG_FORMAT_FLAG_COLORMAP);
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
  // Colour 0 shows the start-up background (30, 30, 40 of 63), colour 1 white.
  for (int y = 0; y < 298; y += 5)
    for (int x = 0; x < 342; ++x) {
      const png_byte* p = &rgb[(static_cast<std::size_t>(y) * 342 + x) * 3];
      const std::vector<int> shown = {p[0], p[1], p[2]};
      const std::vector<int> wanted =
          block[y][x] ? std::vector<int>{255, 255, 255} : std::vector<int>{121, 121, 162};
      ASSERT_EQ(shown, wanted) << x << "," << y;
    }
}

// A ramp in every kind of PNG that libpng writes: row 0 runs from black to white; row 1 is
// black, transparent in its left half where the kind has alpha.
TEST(Convert, EveryKindOfPngThresholdsAt128) {
  struct Kind {
    const char* name;
    int colourType, depth;
    bool interlaced = false;
    bool transparentEntry = false;  // a palette whose entry 0 is transparent
  };
  const Kind kinds[] = {
      {"grey 1", PNG_COLOR_TYPE_GRAY, 1},
      {"grey 2", PNG_COLOR_TYPE_GRAY, 2},
      {"grey 4", PNG_COLOR_TYPE_GRAY, 4},
      {"grey 8", PNG_COLOR_TYPE_GRAY, 8},
      {"grey 8 interlaced", PNG_COLOR_TYPE_GRAY, 8, true},
      {"grey 16", PNG_COLOR_TYPE_GRAY, 16},
      {"grey+alpha 8", PNG_COLOR_TYPE_GRAY_ALPHA, 8},
      {"grey+alpha 16", PNG_COLOR_TYPE_GRAY_ALPHA, 16},
      {"rgb 8", PNG_COLOR_TYPE_RGB, 8},
      {"rgb 8 interlaced", PNG_COLOR_TYPE_RGB, 8, true},
      {"rgb 16", PNG_COLOR_TYPE_RGB, 16},
      {"rgba 8", PNG_COLOR_TYPE_RGB_ALPHA, 8},
      {"rgba 16 interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 16, true},
      {"palette 1", PNG_COLOR_TYPE_PALETTE, 1},
      {"palette 2", PNG_COLOR_TYPE_PALETTE, 2},
      {"palette 4", PNG_COLOR_TYPE_PALETTE, 4},
      {"palette 8", PNG_COLOR_TYPE_PALETTE, 8},
      {"palette 8 with transparency", PNG_COLOR_TYPE_PALETTE, 8, false, true},
  };
  const fs::path dir = ScratchDirectory();
  for (const Kind& k : kinds) {
    const bool palette = k.colourType == PNG_COLOR_TYPE_PALETTE;
    const bool alphaChannel = (k.colourType & PNG_COLOR_MASK_ALPHA) != 0;
    const int channels = (palette || !(k.colourType & PNG_COLOR_MASK_COLOR)) ? 1 : 3;
    const int top = k.depth == 16 ? 65535 : (1 << k.depth) - 1;
    auto greyOf = [&](int level) { return k.depth == 16 ? level / 257 : level * 255 / top; };
    std::vector<png_color> entries;
    std::vector<png_byte> transparency;
    if (palette) {
      for (int i = 0; i <= top; ++i) {
        const auto g = static_cast<png_byte>(greyOf(i));
        entries.push_back({g, g, g});
      }
      if (k.transparentEntry) transparency = {0};
    }
    std::vector<int> samples;
    std::vector<int> expected[2];
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 256; ++x) {
        int level = k.depth == 16 ? x * 257 : x >> (8 - k.depth);
        const bool clear = y == 1 && x < 128 && (alphaChannel || k.transparentEntry);
        if (y == 1) level = k.transparentEntry && !clear ? 1 : 0;  // entry 1 is near black
        for (int c = 0; c < channels; ++c) samples.push_back(level);
        if (alphaChannel) samples.push_back(clear ? 0 : top);
        const bool transparent = clear || (k.transparentEntry && level == 0);
        expected[y].push_back(!transparent && greyOf(level) < 128);
      }
    WritePng(dir / "ramp.png", 256, 2, k.colourType, k.depth, k.interlaced, samples, entries,
             transparency);
    const ProgramRun in = Convert(dir, {"ramp.png", "RAMP.DRW"});
    ASSERT_EQ(in.status, 0) << k.name << ": " << in.errors;
    ASSERT_EQ(Convert(dir, {"RAMP.DRW", "out.png"}).status, 0) << k.name;
    const Pixels ink = InkOfPng(ReadFileBytes(dir / "out.png"));
    ASSERT_EQ(ink.size(), 2u) << k.name;
    EXPECT_EQ(ink[0], expected[0]) << k.name;
    EXPECT_EQ(ink[1], expected[1]) << k.name;
  }
}

// A grey ramp 0..255 as a raw PGM.
std::vector<std::uint8_t> RampPgm() {
  const std::string header = "P5\n# a ramp\n256 1\n255\n";
  std::vector<std::uint8_t> pgm(header.begin(), header.end());
  for (int x = 0; x < 256; ++x) pgm.push_back(static_cast<std::uint8_t>(x));
  return pgm;
}

TEST(Convert, ThresholdSplitsTheRamp) {
  const fs::path dir = ScratchDirectory();
  WriteFileBytes(dir / "ramp.pgm", RampPgm());
  for (const int threshold : {0, 1, 128, 200, 255}) {
    std::vector<std::string> args = {"ramp.pgm", "R.DRW"};
    if (threshold != 128) args.insert(args.end(), {"--threshold", std::to_string(threshold)});
    ASSERT_EQ(Convert(dir, args).status, 0);
    const Pixels ink = InkOfBlockDrawing(ReadFileBytes(dir / "R.DRW"));
    for (int x = 0; x < 256; ++x) ASSERT_EQ(ink[0][x], x < threshold) << threshold << " " << x;
  }
  ASSERT_EQ(Convert(dir, {"ramp.pgm", "R.DRW", "--invert"}).status, 0);
  const Pixels inverted = InkOfBlockDrawing(ReadFileBytes(dir / "R.DRW"));
  for (int x = 0; x < 256; ++x) ASSERT_EQ(inverted[0][x], x >= 128) << x;
}

TEST(Convert, DitheringKeepsTheMeanGrey) {
  const fs::path dir = ScratchDirectory();
  struct Case {
    const char* method;
    int grey;
    double tolerance;
  };
  // Ordered dithering of a flat grey inks a whole number of the 64 cells of each tile.
  const Case cases[] = {{"floyd", 128, 0.01}, {"floyd", 64, 0.01},         {"floyd", 0, 0},
                        {"floyd", 255, 0},    {"ordered", 128, 1 / 128.0}, {"ordered", 0, 0},
                        {"ordered", 255, 0},  {"ordered", 66, 1 / 128.0}};
  for (const Case& c : cases) {
    const std::string header = "P5 200 160 255\n";
    std::vector<std::uint8_t> pgm(header.begin(), header.end());
    pgm.resize(pgm.size() + 200 * 160, static_cast<std::uint8_t>(c.grey));
    WriteFileBytes(dir / "flat.pgm", pgm);
    ASSERT_EQ(Convert(dir, {"flat.pgm", "F.DRW", "--dither", c.method}).status, 0);
    int paper = 0;
    const Pixels ink = InkOfBlockDrawing(ReadFileBytes(dir / "F.DRW"));
    for (const auto& row : ink)
      for (const int i : row) paper += 1 - i;
    const double shown = paper / (200.0 * 160.0);
    EXPECT_NEAR(shown, c.grey / 255.0, c.tolerance + 1e-9) << c.method << " " << c.grey;
  }
}

TEST(Convert, FitScalesDownByAreaKeepingTheAspect) {
  const fs::path dir = ScratchDirectory();
  // 1280 x 1000, black in the left half and a 50% checker of single pixels in the right.
  const std::string header = "P5 1280 1000 255\n";
  std::vector<std::uint8_t> pgm(header.begin(), header.end());
  for (int y = 0; y < 1000; ++y)
    for (int x = 0; x < 1280; ++x) pgm.push_back(x < 640 ? 0 : (x + y) % 2 ? 255 : 0);
  WriteFileBytes(dir / "big.pgm", pgm);
  const ProgramRun refused = Convert(dir, {"big.pgm", "BIG.DRW"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.errors.find("1280 x 1000"), std::string::npos) << refused.errors;
  EXPECT_FALSE(fs::exists(dir / "BIG.DRW"));

  // The averaged checker is 50% grey, which Floyd-Steinberg shows as half ink.
  ASSERT_EQ(Convert(dir, {"big.pgm", "BIG.DRW", "--fit", "--dither", "floyd"}).status, 0);
  ASSERT_EQ(Convert(dir, {"BIG.DRW", "big.pbm"}).status, 0);
  const auto pbm = ReadFileBytes(dir / "big.pbm");
  const std::string shape = "P4\n640 472\n";
  ASSERT_EQ(std::string(pbm.begin(), pbm.begin() + 11), shape);
  // 1280 x 1000 scaled by 472 / 1000 is 604 x 472.
  int leftInk = 0, rightInk = 0, beyond = 0;
  for (int y = 0; y < 472; ++y)
    for (int x = 0; x < 640; ++x) {
      const int ink = (pbm[11 + y * 80 + x / 8] >> (7 - x % 8)) & 1;
      if (x < 302)
        leftInk += ink;
      else if (x < 604)
        rightInk += ink;
      else
        beyond += ink;
    }
  EXPECT_EQ(leftInk, 302 * 472);
  EXPECT_NEAR(rightInk / (302.0 * 472), 0.5, 0.01);
  EXPECT_EQ(beyond, 0);
}

TEST(Convert, RetrieveShowsAConvertedPicture) {
  const fs::path dir = ScratchDirectory();
  // A 20 x 10 picture: a frame with a dot inside.
  std::string pbm = "P1 20 10\n";
  Pixels picture(10, std::vector<int>(20, 0));
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) {
      picture[y][x] = x == 0 || x == 19 || y == 0 || y == 9 || (x == 5 && y == 5);
      pbm += picture[y][x] ? "1" : "0";
    }
  WriteFileBytes(dir / "frame.pbm", std::vector<std::uint8_t>(pbm.begin(), pbm.end()));
  ASSERT_EQ(Convert(dir, {"frame.pbm", "FRAME.DRW"}).status, 0);

  // Half over a square filled solid: overlay keeps the square, overwrite shows the frame alone.
  auto square = [](int x, int y) { return x >= 320 && x <= 360 && y >= 239 && y <= 279; };
  const std::string filled =
      std::string(TO_SKETCH) + "Insert Right*5 Down*5 Left*5 Up*5 F12 Right Down F8 0 ";
  for (const char action : {'L', 'W'}) {
    const HeadlessRun run =
        RunHeadless(filled + RetrieveBlockKeys("FRAME", 350, 250, action) + "Idle\n", {}, dir);
    EXPECT_TRUE(CursorAt(run, 350, 250));
    const auto area = DrawingArea(run, 350, 250);
    for (int y = 230; y < 290; ++y)
      for (int x = 310; x < 380; ++x) {
        const bool inBlock = x >= 350 && x < 370 && y >= 250 && y < 260;
        const int frame = inBlock ? picture[y - 250][x - 350] : 0;
        const int wanted = inBlock && action == 'W' ? frame : (frame || square(x, y));
        ASSERT_EQ(AreaPixel(area, x, y), wanted) << action << " " << x << "," << y;
      }
  }

  // A whole screen: the picture at the top left, the rest of the drawing area cleared.
  const std::string big = "P4 640 472\n";
  std::vector<std::uint8_t> screen(big.begin(), big.end());
  const auto area = RandomArea(3);
  screen.insert(screen.end(), area.begin(), area.end());
  WriteFileBytes(dir / "screen.pbm", screen);
  ASSERT_EQ(Convert(dir, {"screen.pbm", "WHOLE.DRW"}).status, 0);
  const HeadlessRun run =
      RunHeadless(std::string(TO_SKETCH) + "F2 y " + TypeName("WHOLE") + "y Idle\n", {}, dir);
  EXPECT_EQ(DrawingArea(run, 320, 239), area);
}

// The edges of reading a picture: a pixel composed over white right at the threshold, and 16-bit
// samples whose two bytes differ.
TEST(Convert, SamplesRightAtTheirEdges) {
  const fs::path dir = ScratchDirectory();
  // Grey 0 and grey 1 at alpha 128 over white come to 127.5 and 128.0: ink ("a grey below 128")
  // and paper.
  // (Two rows, so that the drawing is a block.)
  WritePng(dir / "edge.png", 2, 2, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false,
           {0, 128, 1, 128, 0, 128, 1, 128});
  ASSERT_EQ(Convert(dir, {"edge.png", "EDGE.DRW"}).status, 0);
  EXPECT_EQ(InkOfBlockDrawing(ReadFileBytes(dir / "EDGE.DRW")), (Pixels{{1, 0}, {1, 0}}));
  // Most significant byte first: 0x00FF is nearly black, 0xFF00 nearly white.
  const std::string header = "P5 2 2 65535\n";
  std::vector<std::uint8_t> pgm(header.begin(), header.end());
  pgm.insert(pgm.end(), {0x00, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00});
  WriteFileBytes(dir / "wide.pgm", pgm);
  ASSERT_EQ(Convert(dir, {"wide.pgm", "WIDE.DRW"}).status, 0);
  EXPECT_EQ(InkOfBlockDrawing(ReadFileBytes(dir / "WIDE.DRW")), (Pixels{{1, 0}, {1, 0}}));
}

// A block whose header says 21 x 10 where its companion says 20 x 10 (the same 34 bytes) is
// refused, as F2 refuses it.
TEST(Convert, ABlockOfAnotherWidthThanItsCompanionIsRefused) {
  const fs::path dir = ScratchDirectory();
  WriteFileBytes(dir / "PIC.DRW", MemoryImage(0, BlockImage(RandomArea(4), 0, 0, 20, 9)));
  WriteFileBytes(dir / "PIC.K", CompanionRecord(0, 19, 0, 9));
  const ProgramRun run = Convert(dir, {"PIC.DRW", "out.png"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.errors.find("20 x 10"), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find("21 x 10"), std::string::npos) << run.errors;
  EXPECT_FALSE(fs::exists(dir / "out.png"));
}

// An output that is the input or its companion, by a link or a second name, is refused with one
// line before anything is written.
TEST(Convert, AnOutputThatIsAnInputIsRefused) {
  const fs::path dir = ScratchDirectory();
  WriteRandomBlockPair(dir, "HOUSE", 30, 10, 5);
  ASSERT_EQ(Convert(dir, {"HOUSE.DRW", "pic.png"}).status, 0);
  fs::create_symlink("HOUSE.DRW", dir / "h.png");
  fs::create_symlink("HOUSE.K", dir / "k.pbm");
  fs::create_hard_link(dir / "HOUSE.DRW", dir / "hard.png");
  fs::create_symlink("pic.png", dir / "LINKED.DRW");
  fs::create_symlink("pic.png", dir / "COMPANION.K");
  const struct {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {{{"HOUSE.DRW", "h.png"}, "HOUSE.DRW"},
               {{"HOUSE.DRW", "k.pbm"}, "HOUSE.K"},
               {{"HOUSE.DRW", "hard.png"}, "HOUSE.DRW"},
               {{"pic.png", "LINKED.DRW"}, "pic.png"},
               {{"pic.png", "COMPANION.DRW"}, "pic.png"}};
  const std::vector<std::string> before = Listing(dir);
  std::map<std::string, std::vector<std::uint8_t>> contents;
  for (const std::string& name : before) contents[name] = ReadFileBytes(dir / name);
  for (const auto& c : cases) {
    const ProgramRun run = Convert(dir, c.args);
    EXPECT_EQ(run.status, 1) << c.args[1];
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    EXPECT_NE(run.errors.find("is the input " + std::string(c.says)), std::string::npos)
        << run.errors;
    EXPECT_EQ(Listing(dir), before) << c.args[1];
    for (const auto& [name, bytes] : contents)
      EXPECT_EQ(ReadFileBytes(dir / name), bytes) << c.args[1] << " " << name;
  }
  EXPECT_TRUE(fs::is_symlink(dir / "h.png"));
}

// A drawing made of a picture over an old pair keeps the old pair, byte for byte, as NAME.DRW~
// and NAME.K~; a companion there under another case is the one replaced, and F2 reads the new
// pair.
TEST(Convert, ADrawingOverAnOldPairKeepsItAsTheBackup) {
  const fs::path dir = ScratchDirectory();
  WriteRandomBlockPair(dir, "OLD", 30, 10, 5);
  const auto oldDrawing = ReadFileBytes(dir / "OLD.DRW"),
             oldCompanion = ReadFileBytes(dir / "OLD.K");
  WriteRandomBlockPair(dir, "NEW", 20, 10, 6);
  ASSERT_EQ(Convert(dir, {"NEW.DRW", "new.pbm"}).status, 0);
  ASSERT_EQ(Convert(dir, {"new.pbm", "OLD.DRW"}).status, 0);
  EXPECT_EQ(ReadFileBytes(dir / "OLD.DRW"), ReadFileBytes(dir / "NEW.DRW"));
  EXPECT_EQ(ReadFileBytes(dir / "OLD.DRW~"), oldDrawing);
  EXPECT_EQ(ReadFileBytes(dir / "OLD.K~"), oldCompanion);

  // logo.drw is new, and an old LOGO.K of another block is there.
  WriteFileBytes(dir / "LOGO.K", CompanionRecord(0, 99, 0, 99));
  ASSERT_EQ(Convert(dir, {"new.pbm", "logo.drw"}).status, 0);
  EXPECT_FALSE(fs::exists(dir / "logo.k"));
  EXPECT_EQ(ReadFileBytes(dir / "LOGO.K"), CompanionRecord(0, 19, 0, 9));
  const HeadlessRun run = RunHeadless(
      std::string(TO_SKETCH) + RetrieveBlockKeys("LOGO", 0, 0, 'W') + "Idle\n", {}, dir);
  EXPECT_EQ(ShownArea(run).size(), std::size_t{AREA_BYTES});
  const auto area = DrawingArea(run, 0, 0);
  EXPECT_EQ(BlockImage(area, 0, 0, 19, 9), BlockImage(RandomArea(6), 0, 0, 19, 9));
}

TEST(Convert, BadInputIsOneLineAndLeavesEveryFileAsItWas) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    void (*prepare)(const fs::path& dir);
    const char* says;  // part of the line
  };
  // Every case starts from a directory with a good block pair PIC, a picture pic.png and an old
  // pair OLD that a conversion into a drawing would replace. (A mistaken command line exits 2:
  // options_test.)
  const Case cases[] = {
      {"missing companion",
       {"PIC.DRW", "out.png"},
       [](const fs::path& d) { fs::remove(d / "PIC.K"); },
       "no companion"},
      {"companion of another size",
       {"PIC.DRW", "out.png"},
       [](const fs::path& d) { WriteFileBytes(d / "PIC.K", CompanionRecord(0, 40, 0, 9)); },
       "41 x 10"},
      {"companion off the screen",
       {"PIC.DRW", "out.png"},
       [](const fs::path& d) { WriteFileBytes(d / "PIC.K", CompanionRecord(30, 20, 0, 9)); },
       "rectangle"},
      {"truncated drawing",
       {"PIC.DRW", "out.pbm"},
       [](const fs::path& d) {
         auto drw = ReadFileBytes(d / "PIC.DRW");
         drw.resize(drw.size() - 3);
         WriteFileBytes(d / "PIC.DRW", drw);
       },
       "cut short"},
      {"random drawing",
       {"PIC.DRW", "out.png"},
       [](const fs::path& d) {
         auto bytes = RandomArea(9);
         bytes.resize(300);
         WriteFileBytes(d / "PIC.DRW", bytes);
       },
       "PIC.DRW"},
      {"random drawing with a header",
       {"PIC.DRW", "out.png"},
       [](const fs::path& d) {
         auto bytes = RandomArea(9);
         bytes.resize(300);
         bytes[0] = 0xFD;
         WriteFileBytes(d / "PIC.DRW", bytes);
       },
       "PIC.DRW"},
      {"damaged png",
       {"pic.png", "OLD.DRW"},
       [](const fs::path& d) {
         auto png = ReadFileBytes(d / "pic.png");
         png.resize(png.size() / 2);
         WriteFileBytes(d / "pic.png", png);
       },
       "pic.png"},
      {"png with a bad checksum",
       {"pic.png", "OLD.DRW"},
       [](const fs::path& d) {
         auto png = ReadFileBytes(d / "pic.png");
         png[30] ^= 0xFF;
         WriteFileBytes(d / "pic.png", png);
       },
       "pic.png"},
      {"empty png",
       {"pic.png", "OLD.DRW"},
       [](const fs::path& d) { WriteFileBytes(d / "pic.png", {}); },
       "empty"},
      {"empty drawing",
       {"PIC.DRW", "out.png"},
       [](const fs::path& d) { WriteFileBytes(d / "PIC.DRW", {}); },
       "empty"},
      {"empty pbm",
       {"in.pbm", "OLD.DRW"},
       [](const fs::path& d) { WriteFileBytes(d / "in.pbm", {}); },
       "empty"},
      {"pbm cut short",
       {"in.pbm", "OLD.DRW"},
       [](const fs::path& d) {
         const std::string text = "P4 64 64\n";
         WriteFileBytes(d / "in.pbm", std::vector<std::uint8_t>(text.begin(), text.end()));
       },
       "ends"},
      {"directory as input",
       {"dir.png", "OLD.DRW"},
       [](const fs::path& d) { fs::create_directory(d / "dir.png"); },
       "directory"},
      {"missing input", {"none.png", "OLD.DRW"}, [](const fs::path&) {}, "No such file"},
      {"fifo as input",
       {"fifo.pbm", "OLD.DRW"},
       [](const fs::path& d) { mkfifo((d / "fifo.pbm").c_str(), 0644); },
       "not a regular file"},
      {"drawing that is a directory",
       {"pic.png", "OLD.DRW"},
       [](const fs::path& d) {
         fs::remove(d / "OLD.DRW");
         fs::create_directory(d / "OLD.DRW");
       },
       "OLD.DRW"},
      {"companion that is a directory",
       {"pic.png", "OLD.DRW"},
       [](const fs::path& d) {
         fs::remove(d / "OLD.K");
         fs::create_directory(d / "OLD.K");
       },
       "OLD"},
      {"picture in a missing directory",
       {"PIC.DRW", "no/out.png"},
       [](const fs::path&) {},
       "no/out.png"},
      {"picture too large",
       {"huge.pbm", "OLD.DRW"},
       [](const fs::path& d) {
         const std::string text = "P4 641 1\n";
         std::vector<std::uint8_t> pbm(text.begin(), text.end());
         pbm.resize(pbm.size() + 81, 0xFF);
         WriteFileBytes(d / "huge.pbm", pbm);
       },
       "drawing area"},
  };
  for (const Case& c : cases) {
    const fs::path dir = ScratchDirectory();
    WriteRandomBlockPair(dir, "PIC", 30, 10, 5);
    ASSERT_EQ(Convert(dir, {"PIC.DRW", "pic.png"}).status, 0);
    WriteFileBytes(dir / "OLD.DRW", {1, 2, 3});
    WriteFileBytes(dir / "OLD.K", {4, 5, 6});
    c.prepare(dir);
    const std::vector<std::string> before = Listing(dir);
    std::map<std::string, std::vector<std::uint8_t>> contents;
    for (const std::string& name : before)
      if (fs::is_regular_file(dir / name)) contents[name] = ReadFileBytes(dir / name);

    const ProgramRun run = Convert(dir, c.args);
    EXPECT_EQ(run.status, 1) << c.what;
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1)
        << c.what << ": " << run.errors;
    EXPECT_EQ(run.errors.rfind("sorvane convert: ", 0), 0u) << c.what << ": " << run.errors;
    EXPECT_NE(run.errors.find(c.says), std::string::npos) << c.what << ": " << run.errors;
    EXPECT_EQ(Listing(dir), before) << c.what;
    for (const auto& [name, bytes] : contents)
      EXPECT_EQ(ReadFileBytes(dir / name), bytes) << c.what << " " << name;
  }
}

// A destination that may not be written, as an ordinary user (root may write anywhere).
TEST(Convert, UnwritableDestinationsKeepTheOldFiles) {
  const fs::path dir = ScratchDirectory();
  fs::create_directory(dir / "ro");
  WriteRandomBlockPair(dir / "ro", "PIC", 30, 10, 5);
  WriteFileBytes(dir / "ro" / "pic.png", {7});
  ASSERT_EQ(Convert(dir, {"ro/PIC.DRW", "in.png"}).status, 0);
  RunUnprivileged(dir, [&] {
    fs::permissions(dir / "ro", fs::perms::owner_read | fs::perms::owner_exec);
    const auto drw = ReadFileBytes(dir / "ro" / "PIC.DRW"), k = ReadFileBytes(dir / "ro" / "PIC.K");
    // The new picture beside an old one, then the drawing pair, in the read-only directory.
    for (const auto& args : {std::vector<std::string>{"ro/PIC.DRW", "ro/pic.png"},
                             std::vector<std::string>{"in.png", "ro/PIC.DRW"}}) {
      const ProgramRun run = Convert(dir, args);
      EXPECT_EQ(run.status, 1) << args[1];
      EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
      EXPECT_NE(run.errors.find("may not be written"), std::string::npos) << run.errors;
    }
    EXPECT_EQ(Listing(dir / "ro"), (std::vector<std::string>{"PIC.DRW", "PIC.K", "pic.png"}));
    EXPECT_EQ(ReadFileBytes(dir / "ro" / "PIC.DRW"), drw);
    EXPECT_EQ(ReadFileBytes(dir / "ro" / "PIC.K"), k);
    EXPECT_EQ(ReadFileBytes(dir / "ro" / "pic.png"), std::vector<std::uint8_t>{7});
    fs::permissions(dir / "ro", fs::perms::owner_all);
  });
}

}  // namespace
