// Printer failures during F3 and the destinations that stand for LPT1, end to end.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/dump_keys.h"
#include "support/headless.h"

namespace {

constexpr const char* SKETCH_AT_RESTART = "X = 320    Y = 239   Safety   S= 8";

bool InSketchModeAfterRestart(const HeadlessRun& run) {
  return run.StatusLine().substr(0, 11) == "SKETCH MODE" &&
         run.StatusLine().find(SKETCH_AT_RESTART) != std::string::npos;
}

// A picture with every band printed: a line down the left edge and a staircase.
std::string BusyPicture() {
  std::string keys = "Ctrl-Home Insert Down*59 Ctrl-Home ";
  for (int i = 0; i < 58; ++i) keys += "Right Down ";
  return keys + "F12\n";
}

TEST(PrinterErrors, FaultsAtTheFirstWrite) {
  const struct {
    const char* fault;
    const char* message;
  } cases[] = {
      {"printer=27", "** PRINTER NOT READY ** press any key **"},
      {"printer=25", "** DEVICE NOT READY ** press any key **"},
      {"printer=68", "** DEVICE UNAVAILABLE ** press any key **"},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> args = {"--printer", "out.prn", "--fault", c.fault};
    // The first write comes before any question, so the failure shows at once.
    const HeadlessRun waiting = RunHeadless(std::string(TO_SKETCH) + "F3", args);
    EXPECT_EQ(waiting.StatusLine(), c.message) << c.fault;
    // One key and sketch mode starts afresh; the keys meant for the dialogue are sketch keys.
    const HeadlessRun after = RunHeadless(std::string(TO_SKETCH) + "F3 Space", args);
    EXPECT_TRUE(InSketchModeAfterRestart(after)) << c.fault << ": " << after.StatusLine();
    EXPECT_EQ(after.status, 0);
    EXPECT_FALSE(after.Exists("out.prn")) << c.fault;
  }
}

TEST(PrinterErrors, DestinationsThatCannotBeOpened) {
  for (const char* destination : {"/dev/sorvane-no-such-printer", "no-such-dir/out.prn", "."}) {
    const HeadlessRun run = RunHeadless(std::string(TO_SKETCH) + "F3", {"--printer", destination});
    EXPECT_EQ(run.StatusLine(), "** DEVICE UNAVAILABLE ** press any key **") << destination;
  }
  EXPECT_FALSE(std::filesystem::exists("/dev/sorvane-no-such-printer"));  // never created
}

// A device that refuses bytes for want of space is a printer without paper, as the parallel
// and USB printer drivers report it.
TEST(PrinterErrors, DeviceWithoutPaper) {
  const HeadlessRun run =
      RunHeadless(std::string(TO_SKETCH) + "F3 Space", {"--printer", "/dev/full"});
  EXPECT_TRUE(InSketchModeAfterRestart(run)) << run.StatusLine();
  EXPECT_EQ(RunHeadless(std::string(TO_SKETCH) + "F3", {"--printer", "/dev/full"}).StatusLine(),
            "** PRINTER NOT READY ** press any key **");
}

// A printer that takes no byte for the time-out, or a command that runs on that long after the
// dump, is a device not ready: one key and sketch mode starts afresh with the drawing kept.
TEST(PrinterErrors, APrinterThatHangsTimesOut) {
  const std::string picture = std::string(TO_SKETCH) + BusyPicture();
  const std::string dump = DumpKeys("n 6 7", 631, 471);
  // A command that stops reading early leaves the screen as it must be.
  const HeadlessRun kept =
      RunHeadless(picture + dump + "Space", {"--printer", "|head -c 1000 >&-"});
  ASSERT_TRUE(InSketchModeAfterRestart(kept)) << kept.StatusLine();
  const std::filesystem::path dir = ScratchDirectory();
  ASSERT_EQ(mkfifo((dir / "lp.fifo").c_str(), 0600), 0);
  const struct {
    const char* destination;
    std::string keys;  // up to the failure
  } cases[] = {
      {"|sleep 60", dump},                 // never reads
      {"|exec sleep 60 >&-", dump},        // never reads, and holds no output open
      {"|cat > got.prn; sleep 60", dump},  // reads it all but does not end
      {"lp.fifo", "F3 "},                  // a FIFO that nobody reads: the first byte fails
  };
  for (const auto& c : cases) {
    const std::vector<std::string> args = {"--printer", c.destination, "--printer-timeout", "0.5"};
    const HeadlessRun waiting = RunHeadless(picture + c.keys, args, dir);
    EXPECT_EQ(waiting.StatusLine(), "** DEVICE NOT READY ** press any key **") << c.destination;
    const HeadlessRun after = RunHeadless(picture + c.keys + "Space", args, dir);
    EXPECT_EQ(after.screen, kept.screen) << c.destination;
    EXPECT_EQ(after.status, 0) << c.destination;
  }
  // The command that read the whole dump had it all.
  const HeadlessRun toFile = RunHeadless(picture + dump, {"--printer", "out.prn"}, dir);
  EXPECT_EQ(toFile.File("got.prn"), toFile.File("out.prn"));
}

TEST(PrinterErrors, CommandDestinations) {
  const std::string dump = DumpKeys("n 6 7", 631, 471);
  const std::string script = std::string(TO_SKETCH) + BusyPicture() + dump;
  const HeadlessRun toFile = RunHeadless(script, {"--printer", "out.prn"});
  const Bytes stream = toFile.File("out.prn");
  ASSERT_GT(stream.size(), 300000u);

  // Each dump is one run of the command, started at its first byte and waited for at its end.
  // (The second dump differs from the first: it starts from the bottom pins the first left.)
  const std::string command = "|cat >> jobs.prn; echo end >> jobs.prn";
  const Bytes both = RunHeadless(script + dump, {"--printer", "out.prn"}).File("out.prn");
  ASSERT_EQ(Bytes(both.begin(), both.begin() + static_cast<long>(stream.size())), stream);
  const Bytes end = {'e', 'n', 'd', '\n'};
  EXPECT_EQ(
      RunHeadless(script + dump, {"--printer", command}).File("jobs.prn"),
      Cat({stream, end, Bytes(both.begin() + static_cast<long>(stream.size()), both.end()), end}));

  // A command that stops reading: the write fails, the bytes it took stay sent.
  const HeadlessRun stopped = RunHeadless(script, {"--printer", "|head -c 1000 > part.prn"});
  EXPECT_EQ(stopped.StatusLine(), "** DEVICE NOT READY ** press any key **");
  EXPECT_EQ(stopped.File("part.prn"), Bytes(stream.begin(), stream.begin() + 1000));
  const HeadlessRun restarted =
      RunHeadless(script + "Space", {"--printer", "|head -c 1000 > part.prn"});
  EXPECT_TRUE(InSketchModeAfterRestart(restarted)) << restarted.StatusLine();
  EXPECT_EQ(restarted.status, 0);
  // The restart ended that job: the next dump starts the command afresh.
  const HeadlessRun next =
      RunHeadless(script + "Space F3 Esc", {"--printer", "|head -c 1000 > part.prn"});
  EXPECT_EQ(next.StatusLine().substr(0, 11), "SKETCH MODE");
  EXPECT_EQ(next.File("part.prn"), (Bytes{27, 64}));

  // A command that fails is reported when the dump ends, after the final reset and beep.
  const std::string soundOff = "C Space 0\n";
  const HeadlessRun failed =
      RunHeadless(soundOff + "F3 n 1 8 Enter", {"--printer", "|cat > got.prn; exit 3"});
  EXPECT_EQ(failed.StatusLine(), "** DEVICE NOT READY ** press any key **");
  EXPECT_EQ(failed.log.end()[-2], "beep");
  const Bytes got = failed.File("got.prn");
  ASSERT_GE(got.size(), 4u);
  EXPECT_EQ(Bytes(got.end() - 2, got.end()), (Bytes{27, 64}));
  const HeadlessRun fine =
      RunHeadless(soundOff + "F3 n 1 8 Enter", {"--printer", "|cat > got.prn"});
  EXPECT_EQ(fine.StatusLine().substr(0, 11), "SKETCH MODE");
}

}  // namespace
