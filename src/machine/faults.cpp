#include "machine/faults.h"

#include <map>

namespace {

struct Fault {
  int number = 0;
  int remaining = 0;  // -1: every call
};

std::map<std::string, Fault, std::less<>> faults;
const char* openFaultService = nullptr;

}  // namespace

bool AddFault(const std::string& text) {
  const auto equals = text.find('=');
  if (equals == std::string::npos || equals == 0) return false;
  const std::string service = text.substr(0, equals);
  std::string rest = text.substr(equals + 1);
  Fault fault;
  fault.remaining = 1;
  if (!rest.empty() && rest.back() == '*') {
    fault.remaining = -1;
    rest.pop_back();
  } else if (const auto x = rest.find('x'); x != std::string::npos) {
    const std::string count = rest.substr(x + 1);
    if (count.empty() || count.find_first_not_of("0123456789") != std::string::npos) return false;
    fault.remaining = std::stoi(count);
    rest.resize(x);
  }
  if (rest.empty() || rest.size() > 3 || rest.find_first_not_of("0123456789") != std::string::npos)
    return false;
  fault.number = std::stoi(rest);
  if (fault.number < 1 || fault.number > 255) return false;
  faults[service] = fault;
  return true;
}

int TakeFault(const char* service) {
  if (faults.empty() || !service) return 0;
  const auto it = faults.find(service);
  if (it == faults.end() || it->second.remaining == 0) return 0;
  if (it->second.remaining > 0) --it->second.remaining;
  return it->second.number;
}

void SetOpenFaultService(const char* service) {
  openFaultService = service;
}
const char* OpenFaultService() {
  return openFaultService;
}
