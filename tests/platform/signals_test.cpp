// The ending signals are noted and obeyed at the next key poll, so the drawing can be kept.
#include "platform/signals.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>

namespace {

int Obeyed() {
  try {
    ObeyEndingSignal();
  } catch (const EndingSignal& ending) {
    return ending.number;
  }
  return 0;
}

TEST(Signals, AnEndingSignalIsNotedAndObeyedOnce) {
  signal(SIGINT, SIG_DFL);
  CatchEndingSignals();
  for (const int number : {SIGTERM, SIGHUP, SIGINT}) {
    raise(number);
    EXPECT_EQ(Obeyed(), number);
    EXPECT_EQ(Obeyed(), 0) << "obeyed twice: " << number;
  }
}

// As the window does once the program has ended: a signal taken ends the program by that signal
// (a shell sees status 128 + the number), not by a normal exit.
TEST(SignalsDeathTest, ATakenSignalEndsTheProgramByItself) {
  EXPECT_EXIT(
      {
        CatchEndingSignals();
        EXPECT_EQ(TakeEndingSignal(), 0);
        raise(SIGTERM);
        if (const int number = TakeEndingSignal()) EndBySignal(number);
        std::exit(0);
      },
      testing::KilledBySignal(SIGTERM), "");
}

TEST(Signals, AnInterruptIgnoredFromTheStartStaysIgnored) {
  signal(SIGINT, SIG_IGN);
  CatchEndingSignals();
  raise(SIGINT);
  EXPECT_EQ(Obeyed(), 0);
  raise(SIGTERM);
  EXPECT_EQ(Obeyed(), SIGTERM);
}

}  // namespace
