#pragma once
// Fault injection for the headless runner: "SERVICE=NUMBER" fails the next call of the service,
// "SERVICE=NUMBERxK" the next K calls, "SERVICE=NUMBER*" every call.
#include <string>

// Returns false (and leaves the table alone) for malformed text, a number out of range or a
// service that takes no fault; problem then says why, as words that follow "--fault ".
bool AddFault(const std::string& text, std::string* problem = nullptr);
// 0, or the error number with which this call of the service shall fail.
int TakeFault(const char* service);
// The service that OpenFile of a file (not the printer) counts as: "probe" during start-up's
// probe, "open" once sketch mode is reached, none before.
void SetOpenFaultService(const char* service);
const char* OpenFaultService();
