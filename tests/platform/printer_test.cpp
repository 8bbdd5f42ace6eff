// The two printer paths and the destinations that stand for LPT1.
#include "platform/printer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "machine/errors.h"
#include "machine/faults.h"
#include "platform/files.h"
#include "support/headless.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

int lastError = 0;
Continuation RecordError(int number) {
  lastError = number;
  return Continuation::SKIP;
}

Bytes Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

int Send(const Bytes& bytes) {
  return PrinterSend(bytes);
}

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = ScratchDirectory();
    lastError = 0;
    InstallErrorHandler(RecordError);
  }
  void TearDown() override {
    CloseAllFiles();
    EndPrinterJob();
    SetPrinterDestination("LPT1.PRN");
    InstallErrorHandler(nullptr);
    fs::remove_all(dir);
  }
  fs::path dir;
};

TEST_F(PrinterTest, BothPathsReachAFileInOrderUnchanged) {
  const fs::path file = dir / "out.prn";
  WriteFileBytes(file, {1, 2});
  SetPrinterDestination(file.string());
  EXPECT_FALSE(FileOpen(3));
  PrinterWrite({27, 64});
  OpenFile("lpt1:bin", 3, MODE_OUTPUT);
  SetLineWidth(3, 255);
  WriteBytes(3, Bytes{27, 42, 3, 13, 10, 26, 0, 255, 13});
  WriteLineEnd(3);
  PrinterLineEnd();
  CloseFile(3);
  PrinterWrite({27, 74, 22});
  EXPECT_EQ(lastError, 0);
  EXPECT_EQ(Read(file),
            (Bytes{1, 2, 27, 64, 27, 42, 3, 13, 10, 26, 0, 255, 13, 13, 10, 13, 10, 27, 74, 22}));
  // The next job appends.
  EXPECT_EQ(EndPrinterJob(), 0);
  PrinterWrite({27, 64});
  EXPECT_EQ(Read(file).size(), 22u);
}

TEST_F(PrinterTest, TheDestinationOpensAtTheFirstByte) {
  const fs::path file = dir / "late.prn";
  SetPrinterDestination(file.string());
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(Send({27, 64}), 0);
  EXPECT_TRUE(fs::exists(file));
}

TEST_F(PrinterTest, DestinationsThatFail) {
  const struct {
    std::string destination;
    int error;
  } cases[] = {
      {"/dev/sorvane-no-such-printer", ERR_DEVICE_UNAVAILABLE},
      {(dir / "no-such-dir" / "out.prn").string(), ERR_DEVICE_UNAVAILABLE},
      {dir.string(), ERR_DEVICE_UNAVAILABLE},  // a directory
      {"/dev/full", ERR_OUT_OF_PAPER},         // a device that refuses bytes for want of space
      {"/dev/null", 0},
  };
  for (const auto& c : cases) {
    SetPrinterDestination(c.destination);
    EXPECT_EQ(Send({27, 64}), c.error) << c.destination;
    EXPECT_EQ(EndPrinterJob(), 0);
  }
  EXPECT_FALSE(fs::exists("/dev/sorvane-no-such-printer"));
  // The data channel reports the same when it is opened.
  SetPrinterDestination("/dev/sorvane-no-such-printer");
  OpenFile("LPT1:BIN", 4, MODE_OUTPUT);
  EXPECT_EQ(lastError, ERR_DEVICE_UNAVAILABLE);
  EXPECT_FALSE(FileOpen(4));
}

TEST_F(PrinterTest, CommandDestination) {
  const fs::path file = dir / "job.prn";
  SetPrinterDestination("|cat > '" + file.string() + "'; echo done >> '" + file.string() + "'");
  ASSERT_EQ(Send({27, 64, 0, 26}), 0);
  ASSERT_EQ(Send({13, 10}), 0);
  // Waited for: once the job has ended, the command has finished.
  EXPECT_EQ(EndPrinterJob(), 0);
  EXPECT_EQ(Read(file), (Bytes{27, 64, 0, 26, 13, 10, 'd', 'o', 'n', 'e', '\n'}));

  // A command that fails is reported when the job ends.
  SetPrinterDestination("|cat > /dev/null; exit 3");
  ASSERT_EQ(Send({27, 64}), 0);
  EXPECT_EQ(EndPrinterJob(), ERR_DEVICE_FAULT);

  // A command that has exited: the writes fail, and the program goes on.
  SetPrinterDestination("|true");
  const Bytes chunk(65536, 0x55);
  int error = 0;
  for (int i = 0; i < 32 && error == 0; ++i) error = Send(chunk);
  EXPECT_EQ(error, ERR_DEVICE_FAULT);
  EndPrinterJob();
}

TEST_F(PrinterTest, FaultsCountEveryPrinterCall) {
  SetPrinterDestination("/dev/null");
  ASSERT_TRUE(AddFault("printer=27x2"));
  OpenFile("LPT1:BIN", 5, MODE_OUTPUT);  // the opening is one call
  EXPECT_EQ(lastError, ERR_OUT_OF_PAPER);
  EXPECT_EQ(Send({1}), ERR_OUT_OF_PAPER);
  EXPECT_EQ(Send({1}), 0);
  lastError = 0;
  OpenFile("LPT1:BIN", 5, MODE_OUTPUT);
  EXPECT_EQ(lastError, 0);
  EXPECT_TRUE(FileOpen(5));
}

}  // namespace
