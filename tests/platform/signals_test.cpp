// The ending signals are noted and obeyed at the next key poll, so the drawing can be kept.
#include "platform/signals.h"

#include <gtest/gtest.h>
#include <signal.h>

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

TEST(Signals, AnInterruptIgnoredFromTheStartStaysIgnored) {
  signal(SIGINT, SIG_IGN);
  CatchEndingSignals();
  raise(SIGINT);
  EXPECT_EQ(Obeyed(), 0);
  raise(SIGTERM);
  EXPECT_EQ(Obeyed(), SIGTERM);
}

}  // namespace
