// File numbers, records, memory-image files and drive mapping on the host file system.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "machine/errors.h"
#include "machine/faults.h"
#include "machine/host.h"
#include "machine/screen.h"
#include "platform/drives.h"
#include "platform/memory_image_files.h"
#include "platform/numbered_files.h"
#include "support/headless.h"
#include "support/record_error.h"
#include "support/unprivileged.h"

namespace fs = std::filesystem;

namespace {

// Saves a memory image as the program does, with a companion named after it.
void SaveImage(const std::string& name, const std::uint8_t* source, int length) {
  // The companion's name replaces what follows the last dot: HOUSE.DRW gives HOUSE.K. Without a
  // dot rfind returns npos, substr keeps the whole name, and FIFO gives FIFO.K.
  SaveMemoryImagePair(name, source, length, name.substr(0, name.rfind('.')) + ".K", Record{},
                      false);
}

// Each test runs with a scratch directory of its own as the current directory, so the tests can
// use bare relative names and count what is left there. The current directory belongs to the whole
// process, which is why TearDown has to restore it.
class FilesTest : public RecordErrorTest {
 protected:
  void SetUp() override {
    RecordErrorTest::SetUp();
    dir = ScratchDirectory();
    startDirectory = fs::current_path();
    fs::current_path(dir);
    SetOpenFaultService("open");
  }
  void TearDown() override {
    // Files are closed first, because an open number would stay taken in the next test, and
    // several tests expect number 1 to be free. The process then leaves the directory before it is
    // removed.
    CloseAllFiles();
    RecordErrorTest::TearDown();
    fs::current_path(startDirectory);
    fs::remove_all(dir);
  }
  fs::path dir, startDirectory;
};

TEST_F(FilesTest, AShortRecordReadsAsZerosBeyondTheEnd) {
  Record r;
  WriteFileBytes("SHORT.K", {1, 2, 3});
  OpenFile("short.k", 2, MODE_INPUT);  // found whatever the case
  ReadRecord(2, 1, r);
  // Three bytes in the file fill the first three elements; the other five are zero.
  EXPECT_EQ(r, (Record{1, 2, 3, 0, 0, 0, 0, 0}));
}

TEST_F(FilesTest, FileNumbers) {
  WriteFileBytes("A", {1});
  OpenFile("A", 1, MODE_INPUT);
  OpenFile("A", 3, MODE_INPUT);
  // The same file is open as 1 and as 3, so the lowest free number is the gap between them.
  EXPECT_EQ(FreeFileNumber(), 2);
  OpenFile("A", 3, MODE_INPUT);
  EXPECT_EQ(lastError, ERR_FILE_ALREADY_OPEN);
  CloseFile(2);  // not open: nothing happens
  CloseFile(200);
}

TEST_F(FilesTest, HostErrorsMapToTheirNumbers) {
  // A missing file and a missing directory give different numbers, and a drive letter without a
  // mapping counts as a missing path. The backslash separates directories here.
  const struct {
    const char* name;
    int number;
  } cases[] = {{"MISSING.DRW", ERR_FILE_NOT_FOUND},
               {"NODIR\\MISSING.DRW", ERR_PATH_NOT_FOUND},
               {"Q:\\X.DRW", ERR_PATH_NOT_FOUND}};
  for (const auto& c : cases) {
    lastError = 0;
    OpenFile(c.name, 1, MODE_INPUT);
    EXPECT_EQ(lastError, c.number) << c.name;
    EXPECT_EQ(FreeFileNumber(), 1);  // the number stays free
  }
  fs::create_directory("SUB");
  lastError = 0;
  OpenFile("SUB", 1, MODE_INPUT);
  EXPECT_EQ(lastError, ERR_PATH_ACCESS);
  EXPECT_FALSE(fs::exists("MISSING.DRW"));  // an input open never creates
}

TEST_F(FilesTest, DrivesMapToDirectoriesWhateverTheCase) {
  fs::create_directories("fontdir/sv3");
  WriteFileBytes("fontdir/sv3/wire.gly", {});
  // Mapped in lower case and used in upper case. D:\SV3\WIRE.GLY has to find fontdir/sv3/wire.gly,
  // although the host may tell the cases apart.
  ASSERT_TRUE(MapDrive('d', (dir / "fontdir").string()));
  EXPECT_FALSE(MapDrive('I', "/tmp"));
  OpenFile("D:\\SV3\\WIRE.GLY", 1, MODE_INPUT);
  EXPECT_EQ(lastError, 0);
  EXPECT_EQ(FileLength(1), 0);
}

TEST_F(FilesTest, ScreenImageLayout) {
  std::memset(screenBitmap, 0, SCREEN_BYTES);
  const auto bytes = MemoryImageBytes(screenBitmap, SCREEN_IMAGE_BYTES);
  // A header of 7 bytes and 472 lines of 80 bytes: 7 + 37,760.
  ASSERT_EQ(bytes.size(), 37767u);
  // After the marker 0xFD come segment, offset and length, each with the low byte first: 0xA000, 0
  // and 0x9380 = 37,760. The segment is that of the screen; images of plain buffers in the tests
  // below have zeros there.
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 7),
            (std::vector<std::uint8_t>{0xFD, 0x00, 0xA0, 0x00, 0x00, 0x80, 0x93}));
}

TEST_F(FilesTest, LoadStoresWhatThereIsAndNeverMoreThanItsCapacity) {
  // The length field says 37,760 but 1,000 bytes follow.
  std::vector<std::uint8_t> file(7 + 1000, 0x5A);
  const std::uint8_t screenHeader[7] = {0xFD, 0x00, 0xA0, 0x00, 0x00, 0x80, 0x93};
  std::copy(screenHeader, screenHeader + 7, file.begin());
  WriteFileBytes("SHORT.DRW", file);
  std::memset(screenBitmap, 0, SCREEN_BYTES);
  EXPECT_EQ(LoadMemoryImage("SHORT.DRW", screenBitmap, SCREEN_BYTES), 1000);
  EXPECT_EQ(lastError, ERR_BAD_FILE_MODE);
  // Index 999 is the last byte the file supplied; the next one must keep its old value.
  EXPECT_EQ(screenBitmap[999], 0x5A);
  EXPECT_EQ(screenBitmap[1000], 0);
  // A length larger than the destination: what fits is stored, then 54.
  std::vector<std::uint8_t> big(7 + 16, 0x77);
  // The length field says 16, but the destination takes 10. The four extra bytes of the buffer
  // stay zero unless the load writes past its capacity.
  const std::uint8_t blockHeader[7] = {0xFD, 0, 0, 0, 0, 0x10, 0x00};
  std::copy(blockHeader, blockHeader + 7, big.begin());
  WriteFileBytes("BIG.DRW", big);
  std::vector<std::uint8_t> buffer(10 + 4, 0);
  lastError = 0;
  EXPECT_EQ(LoadMemoryImage("BIG.DRW", buffer.data(), 10), 10);
  EXPECT_EQ(lastError, ERR_BAD_FILE_MODE);
  EXPECT_EQ(buffer, (std::vector<std::uint8_t>{0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77,
                                               0x77, 0, 0, 0, 0}));
  // An empty file, and one that ends a byte before the header is complete.
  for (const std::vector<std::uint8_t>& damaged :
       {std::vector<std::uint8_t>{}, std::vector<std::uint8_t>{0xFD, 0, 0, 0, 0, 0}}) {
    WriteFileBytes("BAD.DRW", damaged);
    lastError = 0;
    LoadMemoryImage("BAD.DRW", buffer.data(), 10);
    EXPECT_EQ(lastError, ERR_BAD_FILE_MODE);
  }
}

TEST_F(FilesTest, AFailedSaveKeepsTheOldFile) {
  const std::vector<std::uint8_t> old = {0xFD, 0, 0, 0, 0, 2, 0, 0xAB, 0xCD};
  WriteFileBytes("HOUSE.DRW", old);
  // Without a count the fault strikes once, so the first save fails and the second one below goes
  // through.
  ASSERT_TRUE(AddFault("save=61"));
  const std::uint8_t data[4] = {1, 2, 3, 4};
  SaveImage("HOUSE.DRW", data, 4);
  EXPECT_EQ(lastError, ERR_DISK_FULL);
  EXPECT_EQ(ReadFileBytes("HOUSE.DRW"), old);
  // Nothing else is left in the directory.
  int entries = 0;
  // One entry means that the failed save left neither a temporary file nor the companion HOUSE.K.
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(".")) ++entries;
  EXPECT_EQ(entries, 1);
  lastError = 0;
  SaveImage("HOUSE.DRW", data, 4);
  EXPECT_EQ(lastError, 0);
  EXPECT_EQ(ReadFileBytes("HOUSE.DRW"),
            (std::vector<std::uint8_t>{0xFD, 0, 0, 0, 0, 4, 0, 1, 2, 3, 4}));
}

TEST_F(FilesTest, SaveIntoAReadOnlyDirectoryIsRefusedAndKeepsTheOldFile) {
  fs::create_directory("RO");
  WriteFileBytes("RO/X.DRW", {9});
  // Permission bits do not hold back a privileged user, so the save has to run without privileges
  // for the refusal to be seen.
  RunUnprivileged(dir, [] {
    fs::permissions("RO", fs::perms::owner_read | fs::perms::owner_exec);
    const std::uint8_t data[1] = {1};
    SaveImage("RO\\X.DRW", data, 1);
    EXPECT_EQ(lastError, ERR_PATH_ACCESS);
    // Write permission comes back so that TearDown can empty the directory.
    fs::permissions("RO", fs::perms::owner_all);
    EXPECT_EQ(ReadFileBytes("RO/X.DRW"), (std::vector<std::uint8_t>{9}));
  });
}

TEST_F(FilesTest, FaultsCountDown) {
  // The forms of a fault: x2 strikes twice and then gives 0, a star strikes without end, and x0
  // takes away what is left.
  ASSERT_TRUE(AddFault("save=53x2"));
  EXPECT_EQ(TakeFault("save"), 53);
  EXPECT_EQ(TakeFault("save"), 53);
  EXPECT_EQ(TakeFault("save"), 0);
  ASSERT_TRUE(AddFault("load=57*"));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(TakeFault("load"), 57);
  ASSERT_TRUE(AddFault("load=57x0"));  // none left for the tests that follow
  EXPECT_EQ(TakeFault("load"), 0);
  // Each lacks a part, such as the service, the number or the count after x, except the last,
  // which is well formed but has a number that is not accepted.
  for (const char* bad : {"load", "=5", "load=", "load=x2", "load=5x", "load=999"})
    EXPECT_FALSE(AddFault(bad)) << bad;
}

TEST_F(FilesTest, SavingOverAnExistingFileKeepsItsPlaceAndPermissions) {
  fs::create_directory("REAL");
  WriteFileBytes("REAL/PIC.DRW", {0});
  // Narrower than the usual permissions of a new file, so a save that does not carry them over is
  // noticed.
  fs::permissions("REAL/PIC.DRW", fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink("REAL/PIC.DRW", "PIC.DRW");
  const std::uint8_t data[2] = {7, 8};
  SaveImage("PIC.DRW", data, 2);
  EXPECT_EQ(lastError, 0);
  // Renaming a new file onto PIC.DRW itself would have turned the link into a regular file and
  // left the old picture in REAL.
  EXPECT_TRUE(fs::is_symlink("PIC.DRW"));
  EXPECT_EQ(ReadFileBytes("REAL/PIC.DRW"),
            (std::vector<std::uint8_t>{0xFD, 0, 0, 0, 0, 2, 0, 7, 8}));
  EXPECT_EQ(fs::status("REAL/PIC.DRW").permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(FilesTest, AReadOnlyDrawingIsNotReplaced) {
  WriteFileBytes("RO.DRW", {9});
  RunUnprivileged(dir, [] {
    // The directory stays writable, so the host would allow a rename over this file. The refusal
    // has to come from the permissions of the file itself.
    fs::permissions("RO.DRW", fs::perms::owner_read);
    const std::uint8_t data[1] = {1};
    SaveImage("RO.DRW", data, 1);
    EXPECT_EQ(lastError, ERR_PATH_ACCESS);
    EXPECT_EQ(ReadFileBytes("RO.DRW"), (std::vector<std::uint8_t>{9}));
  });
}

// A FIFO, a device or a directory under a file's name is refused at once in every mode in which
// a drawing, a companion or a font is opened, and by a load or a save; none is changed.
TEST_F(FilesTest, OnlyRegularFilesAreOpenedByName) {
  // A plain open of a FIFO for reading waits for a writer, so a missing check would show as a
  // hanging test.
  ASSERT_EQ(mkfifo("FIFO", 0644), 0);
  fs::create_directory("DIR");
  // The link leads to a device, so the kind of the target counts, not that of the name.
  fs::create_symlink("/dev/null", "DEVICE");
  for (const char* name : {"FIFO", "DIR", "DEVICE"}) {
    for (const FileMode mode : {MODE_INPUT, MODE_BINARY}) {
      lastError = 0;
      OpenFile(name, 1, mode);
      EXPECT_EQ(lastError, ERR_PATH_ACCESS) << name << mode;
      EXPECT_EQ(FreeFileNumber(), 1);  // the number stays free
    }
    std::uint8_t buffer[8] = {};
    lastError = 0;
    LoadMemoryImage(name, buffer, 8);
    EXPECT_EQ(lastError, ERR_PATH_ACCESS) << name;
    lastError = 0;
    SaveImage(name, buffer, 8);
    EXPECT_EQ(lastError, ERR_PATH_ACCESS) << name;
  }
  EXPECT_TRUE(fs::is_fifo("FIFO"));
  EXPECT_TRUE(fs::is_directory("DIR"));
  // The save must not have put a regular file in place of the link.
  EXPECT_TRUE(fs::is_symlink("DEVICE"));
}

}  // namespace
