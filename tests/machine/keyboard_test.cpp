// The function-key tokens that both hosts take from the one table of scan codes.
#include "machine/keyboard.h"

#include <gtest/gtest.h>

namespace {

TEST(Keyboard, FunctionKeysHaveThePcScanCodes) {
  struct Case {
    KeyToken token;
    int scan;
  };
  for (const Case& c :
       {Case{KEY_F1, 59}, Case{KEY_F2, 60}, Case{KEY_F3, 61}, Case{KEY_F4, 62}, Case{KEY_F5, 63},
        Case{KEY_F6, 64}, Case{KEY_F7, 65}, Case{KEY_F8, 66}, Case{KEY_F9, 67}, Case{KEY_F10, 68},
        Case{KEY_F11, 133}, Case{KEY_F12, 134}, Case{KEY_CTRL_F1, 94}, Case{KEY_CTRL_F2, 95},
        Case{KEY_CTRL_F3, 96}, Case{KEY_CTRL_F7, 100}, Case{KEY_CTRL_F12, 138},
        Case{FunctionKeyToken(10, &ScanCodes::ctrl), 103},
        Case{FunctionKeyToken(11, &ScanCodes::ctrl), 137}})
    EXPECT_EQ(c.token, ExtendedKey(c.scan)) << c.scan;
  // Shift and Alt, which only the window gives.
  EXPECT_EQ(FUNCTION_KEY_CODES[0].shift, 84);
  EXPECT_EQ(FUNCTION_KEY_CODES[9].alt, 113);
  EXPECT_EQ(FUNCTION_KEY_CODES[10].shift, 135);
  EXPECT_EQ(FUNCTION_KEY_CODES[11].alt, 140);
}

}  // namespace
