#pragma once
// The error mechanism. Every service that fails hands its error number to the handler in force.
// The handler answers with a continuation: RETRY (the failed step is performed again) or SKIP
// (the step is abandoned and the caller goes on), or it leaves the whole call chain by throwing
// SketchRestart (every procedure in progress is abandoned) or ProgramEnd (the program ends).
#include <string>

enum class Continuation { RETRY, SKIP };
using ErrorHandler = Continuation (*)(int number);

// Error numbers reported by the services.
constexpr int ERR_ILLEGAL_FUNCTION = 5;
constexpr int ERR_OUT_OF_MEMORY = 7;
constexpr int ERR_OUT_OF_STRING_SPACE = 14;
constexpr int ERR_DEVICE_TIMEOUT = 24;
constexpr int ERR_DEVICE_FAULT = 25;
constexpr int ERR_OUT_OF_PAPER = 27;
constexpr int ERR_BAD_FILE_NUMBER = 52;
constexpr int ERR_FILE_NOT_FOUND = 53;
constexpr int ERR_BAD_FILE_MODE = 54;
constexpr int ERR_FILE_ALREADY_OPEN = 55;
constexpr int ERR_DEVICE_IO = 57;
constexpr int ERR_DISK_FULL = 61;
constexpr int ERR_BAD_FILE_NAME = 64;
constexpr int ERR_DEVICE_UNAVAILABLE = 68;
constexpr int ERR_DISK_NOT_READY = 71;
constexpr int ERR_DISK_MEDIA = 72;
constexpr int ERR_PATH_ACCESS = 75;
constexpr int ERR_PATH_NOT_FOUND = 76;

// Thrown by a handler: control goes to the sketch restart point.
struct SketchRestart {};
// Thrown by EndProgram and by a headless key script that has run out. reason is the last line
// of the headless log: "end program" or "end keys".
struct ProgramEnd {
  std::string reason;
};

void InstallErrorHandler(ErrorHandler handler);

// Hands a failure to the handler in force. Returns true when the failed step shall be retried,
// false when it is skipped. Without a handler every failure is skipped.
bool ReportError(int number);

// Performs a step until it succeeds or its failure is skipped. The step returns 0 on success or
// an error number. Returns true when the step finally succeeded.
template <class Step>
bool RunStep(Step step) {
  for (;;) {
    const int number = step();
    if (number == 0) return true;
    if (!ReportError(number)) return false;
  }
}
