#pragma once
// A host for the unit tests of the machine: no key is ever waiting, a shell does nothing, and
// nothing is shown.
#include <string>

#include "machine/host.h"

class QuietHost : public Host {
 public:
  KeyToken NextKey(bool) override { return NO_KEY; }
  int RunShell(const std::string&) override { return 0; }
};
