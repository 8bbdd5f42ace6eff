#include "platform/signals.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>

namespace {

volatile sig_atomic_t pendingSignal = 0;
volatile sig_atomic_t signalCame = 0;

void NoteSignal(int number) {
  pendingSignal = number;
  signalCame = 1;
}

}  // namespace

void CatchEndingSignals() {
  struct sigaction note {};
  note.sa_handler = NoteSignal;
  sigemptyset(&note.sa_mask);
  note.sa_flags = SA_RESTART;  // reads and writes in progress go on; the key poll notices
  sigaction(SIGTERM, &note, nullptr);
  sigaction(SIGHUP, &note, nullptr);
  // Ctrl-C in the terminal that started the window; a program started in the background of a
  // shell without job control finds it ignored, and leaves it so.
  struct sigaction interrupt {};
  sigaction(SIGINT, nullptr, &interrupt);
  if (interrupt.sa_handler != SIG_IGN) sigaction(SIGINT, &note, nullptr);
}

int TakeEndingSignal() {
  const int number = pendingSignal;
  if (number != 0) pendingSignal = 0;  // a signal that comes meanwhile is not lost
  return number;
}

bool EndingSignalCame() {
  return signalCame != 0;
}

void ObeyEndingSignal() {
  if (const int number = TakeEndingSignal()) throw EndingSignal{number};
}

void EndBySignal(int number) {
  signal(number, SIG_DFL);
  raise(number);
  _exit(128 + number);
}
