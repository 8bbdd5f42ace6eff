#include "machine/keyboard.h"

#include "machine/host.h"

namespace {
int owedScanCode = -1;  // the second character of an extended key read by WaitKey
}

KeyToken PollKey() {
  if (owedScanCode >= 0) {
    const KeyToken key = CharKey(owedScanCode);
    owedScanCode = -1;
    return key;
  }
  return host->NextKey(false);
}

int WaitKey() {
  if (owedScanCode >= 0) {
    const int code = owedScanCode;
    owedScanCode = -1;
    return code;
  }
  const KeyToken key = host->NextKey(true);
  if (key.IsExtended()) {
    owedScanCode = key.code;
    return 0;
  }
  return key.code;
}

void ResetKeyboard() {
  owedScanCode = -1;
}
