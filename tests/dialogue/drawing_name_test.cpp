// The names typed into F1 and F2: a dot in a directory is no extension, and a name whose last
// part is empty (no name at all, only an extension, only a directory) writes nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/drawing_scripts.h"

namespace fs = std::filesystem;

namespace {

// The files with a drawing's extensions anywhere under dir (the runner's own files left out).
std::vector<std::string> DrawingFilesUnder(const fs::path& dir) {
  std::vector<std::string> found;
  for (auto entry = fs::recursive_directory_iterator(dir); entry != fs::end(entry); ++entry) {
    if (entry->path().filename() == ".run") entry.disable_recursion_pending();
    if (entry->is_regular_file()) found.push_back(fs::relative(entry->path(), dir).string());
  }
  std::sort(found.begin(), found.end());
  return found;
}

// A block of a random picture saved under a name with directories, then retrieved by another
// spelling of the same name onto the cleared screen: the pair lands in the directory named, and
// comes back whole.
TEST(DrawingName, DirectoriesWithDotsKeepTheirNames) {
  struct Case {
    const char* saved;      // typed at F1
    const char* retrieved;  // typed at F2
    const char* workIn;     // the program's current directory, under the scratch directory
    const char* pair;       // where the drawing file lands, from the scratch directory
    const char* message;
  };
  const Case cases[] = {
      {"./pics/h4", "pics\\h4", ".", "pics/H4.DRW", "./PICS/H4.DRW BLOCK SAVED..any key"},
      {".\\PICS\\H4.drw", "./pics/H4.DRW", ".", "pics/H4.DRW",
       ".\\PICS\\H4.DRW BLOCK SAVED..any key"},
      {"..\\h4", "..\\H4.DRW", "work", "H4.DRW", "..\\H4.DRW BLOCK SAVED..any key"},
      {"A:\\V1.2\\X.Y", "a:\\v1.2\\x", ".", "a/V1.2/X.DRW", "A:\\V1.2\\X.DRW BLOCK SAVED..any key"},
  };
  const auto area = RandomArea(20);
  for (const Case& c : cases) {
    const fs::path scratch = ScratchDirectory();
    fs::create_directories(scratch / "pics");
    fs::create_directories(scratch / "work");
    fs::create_directories(scratch / "a" / "V1.2");
    const fs::path work = scratch / c.workIn;
    WriteFileBytes(work / "PIC.DRW", ScreenDrawing(area));
    const std::vector<std::string> drive = {"--drive", "A=" + (scratch / "a").string()};
    const std::string keys =
        std::string(TO_SKETCH) + RetrieveVersion1Keys("PIC") + SaveKeys(c.saved, 16, 8, 47, 23);
    HeadlessRun run = RunHeadless(keys, drive, work);
    EXPECT_EQ(run.StatusLine(), c.message) << c.saved;
    fs::remove(work / "PIC.DRW");
    const fs::path pair = scratch / c.pair;
    EXPECT_EQ(ReadFileBytes(pair), MemoryImage(0, BlockImage(area, 16, 8, 47, 23))) << c.saved;
    EXPECT_EQ(ReadFileBytes(fs::path(pair).replace_extension(".K")), CompanionRecord(16, 47, 8, 23))
        << c.saved;
    EXPECT_EQ(DrawingFilesUnder(scratch).size(), 2u) << c.saved;

    run = RunHeadless(std::string(TO_SKETCH) + RetrieveBlockKeys(c.retrieved, 16, 8, 'W'), drive,
                      work);
    const auto shown = DrawingArea(run, 16, 8);
    for (int y = 8; y <= 23; ++y)
      for (int x = 16; x <= 47; ++x)
        ASSERT_EQ(AreaPixel(shown, x, y), AreaPixel(area, x, y))
            << c.retrieved << " at (" << x << ", " << y << ")";
  }
}

// A field whose last part is empty names no file: a message, a key, and sketch mode as after
// Esc, with nothing written (F1) or looked for (F2).
TEST(DrawingName, AnEmptyBaseNamesNothing) {
  const char* const fields[] = {"",       "Right Right", "\".drw\"", "\"pics\\\\\"",
                                "\"a:\"", "\"pics/.K\""};
  for (const char* field : fields) {
    for (const char* procedure : {"F1", "F2"}) {
      const std::string opened =
          std::string(TO_SKETCH) + procedure + " y Backspace*60 " + field + " Enter ";
      const fs::path scratch = ScratchDirectory();
      fs::create_directories(scratch / "pics");
      HeadlessRun run = RunHeadless(opened, {}, scratch);
      EXPECT_EQ(run.StatusLine(), "A name is needed...ABORTING..press any key")
          << procedure << " " << field;
      run = RunHeadless(opened + "x Enter Enter Right Down Enter", {}, scratch);
      EXPECT_EQ(run.StatusLine().rfind("SKETCH MODE", 0), 0u) << procedure << " " << field;
      EXPECT_TRUE(CursorAt(run, 328, 247)) << procedure << " " << field;
      EXPECT_EQ(DrawingFilesUnder(scratch), std::vector<std::string>{})
          << procedure << " " << field;
    }
  }
}

// Names are upper-cased as they are typed into new files; an existing pair is found, and
// replaced in place, whatever the case of its names.
TEST(DrawingName, ExistingFilesAreFoundWhateverTheirCase) {
  const fs::path scratch = ScratchDirectory();
  const auto area = RandomArea(21);
  WriteFileBytes(scratch / "Tree.drw", MemoryImage(0, BlockImage(area, 8, 8, 15, 15)));
  WriteFileBytes(scratch / "tree.k", CompanionRecord(8, 15, 8, 15));
  const HeadlessRun run =
      RunHeadless(std::string(TO_SKETCH) + RetrieveBlockKeys("TREE", 8, 8, 'W') +
                      SaveKeys("tReE", 0, 0, 15, 15) + "x " + SaveKeys("new", 0, 0, 15, 15),
                  {}, scratch);
  // The replaced pair is kept as its backup, under the names it had.
  EXPECT_EQ(
      DrawingFilesUnder(scratch),
      (std::vector<std::string>{"NEW.DRW", "NEW.K", "Tree.drw", "Tree.drw~", "tree.k", "tree.k~"}));
  EXPECT_EQ(ReadFileBytes(scratch / "tree.k~"), CompanionRecord(8, 15, 8, 15));
  EXPECT_EQ(ReadFileBytes(scratch / "tree.k"), CompanionRecord(0, 15, 0, 15));
  EXPECT_EQ(ReadFileBytes(scratch / "Tree.drw"), ReadFileBytes(scratch / "NEW.DRW"));
}

}  // namespace
