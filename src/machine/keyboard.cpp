#include "machine/keyboard.h"

#include "machine/host.h"

namespace {

int owedScanCode = -1;  // the second character of an extended key read by WaitKey
void (*printScreenService)() = nullptr;
unsigned long keyboardReads = 0;

// The next key from the host; false for Print Screen, which is served here instead.
bool TakeKey(bool wait, KeyToken& key) {
  key = host->NextKey(wait);
  if (key != KEY_PRINT_SCREEN) return true;
  if (printScreenService) printScreenService();
  key = NO_KEY;
  return false;
}

}  // namespace

void InstallPrintScreenService(void (*service)()) {
  printScreenService = service;
}

unsigned long KeyboardReads() {
  return keyboardReads;
}

KeyToken PollKey() {
  ++keyboardReads;
  if (owedScanCode >= 0) {
    const KeyToken key = CharKey(owedScanCode);
    owedScanCode = -1;
    return key;
  }
  KeyToken key;
  TakeKey(false, key);
  return key;
}

int WaitKey() {
  ++keyboardReads;
  if (owedScanCode >= 0) {
    const int code = owedScanCode;
    owedScanCode = -1;
    return code;
  }
  KeyToken key;
  while (!TakeKey(true, key)) {
  }
  if (key.IsExtended()) {
    owedScanCode = key.code;
    return 0;
  }
  return key.code;
}

void WaitWholeKey() {
  if (WaitKey() == 0) WaitKey();
}
