#pragma once
// A fixture for unit tests that call services straight: the error handler in force records every
// error number reported and skips the failing step, as the program's handler may.
#include <gtest/gtest.h>

#include <vector>

#include "machine/errors.h"

class RecordErrorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lastError = 0;
    errors.clear();
    InstallErrorHandler(RecordError);
  }
  void TearDown() override { InstallErrorHandler(nullptr); }

  static Continuation RecordError(int number) {
    lastError = number;
    errors.push_back(number);
    return Continuation::SKIP;
  }
  static inline int lastError = 0;          // the last error reported, 0 for none
  static inline std::vector<int> errors{};  // every error reported, in order
};
