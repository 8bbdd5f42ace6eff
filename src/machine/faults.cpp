/*
 * Keeps a table of planned failures by service name, which AddFault fills from text and TakeFault
 * uses up call by call. AddFault checks the whole text before it touches the table, so a refused
 * text changes nothing. The table and the open service's name are globals without a lock, so they
 * belong to one thread.
 */
#include "machine/faults.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <map>

namespace {

struct Fault {
  int number = 0;
  int remaining = 0;  // -1: every call
};

// Every service that takes a fault; a name not in the list would never fail.
constexpr const char* FAULT_SERVICES[] = {"graphics", "load", "open", "printer",
                                          "probe",    "save", "shell"};

std::map<std::string, Fault, std::less<>> faults;
const char* openFaultService = nullptr;

// A whole decimal number that fits an int; false for anything else.
bool ParseInt(const std::string& digits, int& value) {
  // The digit test comes first because from_chars would accept a minus sign.
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return false;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return error == std::errc() && end == digits.data() + digits.size();
}

bool Refuse(std::string* problem, const std::string& why) {
  if (problem) *problem = why;
  return false;
}

std::string ServiceList() {
  std::string list;
  for (const char* s : FAULT_SERVICES) list += (list.empty() ? "" : ", ") + std::string(s);
  return list;
}

}  // namespace

bool AddFault(const std::string& text, std::string* problem) {
  const std::string malformed =
      "takes SERVICE=NUMBER, SERVICE=NUMBERxK or SERVICE=NUMBER*, not " + text;
  const auto equals = text.find('=');
  if (equals == std::string::npos || equals == 0) return Refuse(problem, malformed);
  const std::string service = text.substr(0, equals);
  std::string rest = text.substr(equals + 1);
  Fault fault;
  fault.remaining = 1;
  if (!rest.empty() && rest.back() == '*') {
    fault.remaining = -1;
    rest.pop_back();
  } else if (const auto x = rest.find('x'); x != std::string::npos) {
    // For open=5x2 the count is 2 and rest shrinks to 5, so two calls fail with 5; x0 stores an
    // entry that never fails.
    const std::string count = rest.substr(x + 1);
    // Tested apart from ParseInt so that a count too big for an int gets its own message.
    if (count.empty() || count.find_first_not_of("0123456789") != std::string::npos)
      return Refuse(problem, malformed);
    if (!ParseInt(count, fault.remaining))
      return Refuse(problem, "count " + count + " of " + text + " is too large");
    rest.resize(x);
  }
  if (rest.empty() || rest.size() > 3 || !ParseInt(rest, fault.number))
    return Refuse(problem, malformed);
  if (fault.number < 1 || fault.number > 255)
    return Refuse(problem, "number of " + text + " is not an error number 1..255");
  if (std::find_if(std::begin(FAULT_SERVICES), std::end(FAULT_SERVICES),
                   [&](const char* s) { return service == s; }) == std::end(FAULT_SERVICES))
    return Refuse(problem, "knows no service " + service + " (" + ServiceList() + ")");
  // A second fault for the same service replaces the first, its count included.
  faults[service] = fault;
  return true;
}

int TakeFault(const char* service) {
  if (faults.empty() || !service) return 0;
  const auto it = faults.find(service);
  if (it == faults.end() || it->second.remaining == 0) return 0;
  // A remaining of -1 is not counted down, so it never reaches 0.
  if (it->second.remaining > 0) --it->second.remaining;
  return it->second.number;
}

void SetOpenFaultService(const char* service) {
  // Only the pointer is kept, so the string must outlive its use.
  openFaultService = service;
}
const char* OpenFaultService() {
  return openFaultService;
}
