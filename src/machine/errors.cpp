#include "machine/errors.h"

int errorNumber = 0;

namespace {
ErrorHandler handlerInForce = nullptr;
}

void InstallErrorHandler(ErrorHandler handler) {
  handlerInForce = handler;
}

bool ReportError(int number) {
  errorNumber = number;
  if (!handlerInForce) return false;
  return handlerInForce(number) == Continuation::RETRY;
}
