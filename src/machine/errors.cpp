/*
 * Keeps one replaceable handler and reduces its answer to retry or not.
 */
#include "machine/errors.h"

namespace {
ErrorHandler handlerInForce = nullptr;
}

void InstallErrorHandler(ErrorHandler handler) {
  handlerInForce = handler;
}

bool ReportError(int number) {
  if (!handlerInForce) return false;
  return handlerInForce(number) == Continuation::RETRY;
}
