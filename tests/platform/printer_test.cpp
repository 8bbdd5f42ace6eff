// The two printer paths and the destinations that stand for LPT1.
#include "platform/printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "machine/errors.h"
#include "machine/faults.h"
#include "machine/host.h"
#include "platform/numbered_files.h"
#include "support/headless.h"
#include "support/record_error.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

int Send(const Bytes& bytes) {
  return PrinterSend(bytes);
}

class PrinterTest : public RecordErrorTest {
 protected:
  // Whether a file is open under the number: SetLineWidth refuses a number that is not.
  static bool FileOpen(int number) {
    const int kept = lastError;
    lastError = 0;
    SetLineWidth(number);
    const bool open = lastError != ERR_BAD_FILE_NUMBER;
    lastError = kept;
    return open;
  }

 protected:
  void SetUp() override {
    RecordErrorTest::SetUp();
    dir = ScratchDirectory();
  }
  void TearDown() override {
    CloseAllFiles();
    EndPrinterJob();
    SetPrinterDestination("LPT1.PRN");
    SetPrinterTimeout(30);
    RecordErrorTest::TearDown();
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
  SetLineWidth(3);
  WriteBytes(3, Bytes{27, 42, 3, 13, 10, 26, 0, 255, 13});
  WriteLineEnd(3);
  PrinterLineEnd();
  CloseFile(3);
  PrinterWrite({27, 74, 22});
  EXPECT_EQ(lastError, 0);
  EXPECT_EQ(ReadFileBytes(file),
            (Bytes{1, 2, 27, 64, 27, 42, 3, 13, 10, 26, 0, 255, 13, 13, 10, 13, 10, 27, 74, 22}));
  // The next job appends.
  EXPECT_EQ(EndPrinterJob(), 0);
  PrinterWrite({27, 64});
  EXPECT_EQ(ReadFileBytes(file).size(), 22u);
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
  EXPECT_EQ(ReadFileBytes(file), (Bytes{27, 64, 0, 26, 13, 10, 'd', 'o', 'n', 'e', '\n'}));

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

// Whether the process has ended (a zombie not yet reaped counts as ended).
bool Ended(const std::string& pidText) {
  std::ifstream stat("/proc/" + pidText + "/stat");
  std::string pid, name, state;
  return !(stat >> pid >> name >> state) || state == "Z";
}

bool EndsSoon(const fs::path& pidFile) {
  std::ifstream in(pidFile);
  std::string pid;
  if (!(in >> pid)) return false;
  for (int i = 0; i < 100; ++i, usleep(20000))
    if (Ended(pid)) return true;
  return false;
}

TEST_F(PrinterTest, APrinterThatTakesNoBytesTimesOut) {
  SetPrinterTimeout(0.2);
  const Bytes dump(1 << 20, 0x55);  // more than any pipe holds
  const fs::path fifo = dir / "lp.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const fs::path sleeper = dir / "sleep.pid";
  // A command that never reads: it and what it started are ended.
  SetPrinterDestination("|sleep 60 & echo $! > '" + sleeper.string() + "'; wait");
  EXPECT_EQ(Send(dump), ERR_DEVICE_TIMEOUT);
  EXPECT_TRUE(EndsSoon(sleeper));
  EXPECT_EQ(EndPrinterJob(), 0);  // nothing is left to wait for
  // A FIFO that nobody opens for reading.
  SetPrinterDestination(fifo.string());
  EXPECT_EQ(Send({27, 64}), ERR_DEVICE_TIMEOUT);
  // A FIFO whose reader stops reading.
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(Send({27, 64}), 0);
  EXPECT_EQ(Send(dump), ERR_DEVICE_TIMEOUT);
  close(reader);
  // A command slower than nothing but quicker than the time-out is waited for.
  SetPrinterTimeout(5);
  const fs::path got = dir / "got.prn";
  SetPrinterDestination("|sleep 0.3; cat > '" + got.string() + "'");
  EXPECT_EQ(Send(Bytes(100000, 7)), 0);
  EXPECT_EQ(EndPrinterJob(), 0);
  EXPECT_EQ(ReadFileBytes(got).size(), 100000u);
}

TEST_F(PrinterTest, ACommandThatDoesNotEndAfterTheDumpIsEnded) {
  SetPrinterTimeout(0.2);
  const fs::path got = dir / "got.prn", sleeper = dir / "sleep.pid";
  SetPrinterDestination("|cat > '" + got.string() + "'; sleep 60 & echo $! > '" + sleeper.string() +
                        "'; wait");
  ASSERT_EQ(Send({27, 64, 1, 2, 3}), 0);
  EXPECT_EQ(EndPrinterJob(), ERR_DEVICE_TIMEOUT);
  EXPECT_TRUE(EndsSoon(sleeper));
  EXPECT_EQ(ReadFileBytes(got), (Bytes{27, 64, 1, 2, 3}));
  // The next job starts the command afresh.
  SetPrinterDestination("|cat > '" + got.string() + "'");
  ASSERT_EQ(Send({9}), 0);
  EXPECT_EQ(EndPrinterJob(), 0);
  EXPECT_EQ(ReadFileBytes(got), (Bytes{9}));
}

TEST_F(PrinterTest, TheTimeOutCountsFromTheLastByteTakenNotFromTheStartOfASend) {
  // A reader that takes 8,000 bytes every 80 ms needs seconds for a send of 400,000 bytes, far
  // longer than the time-out, but never leaves the printer without taking a byte for long.
  SetPrinterTimeout(2);
  const fs::path got = dir / "got.prn";
  SetPrinterDestination(
      "|for i in $(seq 50); do dd bs=8000 count=1 status=none; sleep 0.08; "
      "done > '" +
      got.string() + "'; cat >> '" + got.string() + "'");
  Bytes send(400000);
  for (std::size_t i = 0; i < send.size(); ++i) send[i] = static_cast<std::uint8_t>(i * 7);
  EXPECT_EQ(Send(send), 0);
  EXPECT_EQ(EndPrinterJob(), 0);
  EXPECT_EQ(ReadFileBytes(got), send);
}

TEST_F(PrinterTest, ACommandThatIgnoresTheRequestToEndIsKilled) {
  // It would write "survived" half a minute on, were it left to run.
  SetPrinterTimeout(0.2);
  const fs::path survived = dir / "survived", sleeper = dir / "sleep.pid";
  const std::string command = "trap '' TERM; sleep 30 & echo $! > '" + sleeper.string() +
                              "'; wait; echo survived > '" + survived.string() + "'";
  SetPrinterDestination("|" + command);  // never reads
  EXPECT_EQ(Send(Bytes(1 << 20, 0x55)), ERR_DEVICE_TIMEOUT);
  EXPECT_TRUE(EndsSoon(sleeper));
  SetPrinterDestination("|cat >/dev/null; " + command);  // reads it all but does not end
  ASSERT_EQ(Send({27, 64}), 0);
  EXPECT_EQ(EndPrinterJob(), ERR_DEVICE_TIMEOUT);
  EXPECT_TRUE(EndsSoon(sleeper));
  EXPECT_FALSE(fs::exists(survived));
}

// The host answers while the printer is waited for, and a close that the user confirms ends
// the wait at once.
class ClosingHost : public Host {
 public:
  KeyToken NextKey(bool) override { return NO_KEY; }
  int RunShell(const std::string&) override { return 0; }
  bool KeepAnswering() override { return ++answers < 5; }
  int answers = 0;
};

TEST_F(PrinterTest, WaitsKeepTheHostAnswering) {
  ClosingHost closing;
  host = &closing;
  SetPrinterTimeout(3600);
  SetPrinterDestination("|sleep 60");
  EXPECT_EQ(Send(Bytes(1 << 20, 0)), ERR_DEVICE_TIMEOUT);
  EXPECT_EQ(closing.answers, 5);
  closing.answers = 0;
  SetPrinterDestination("|exec sleep 60");
  EXPECT_EQ(Send({27, 64}), 0);
  EXPECT_EQ(EndPrinterJob(), ERR_DEVICE_TIMEOUT);
  EXPECT_EQ(closing.answers, 5);
  host = nullptr;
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
