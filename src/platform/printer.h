#pragma once
// The printer on LPT1, reached by the control channel (PrinterWrite, PrinterLineEnd) and by the
// data channel, the printer opened as "LPT1:BIN" under a file number. Both deliver their bytes in
// the order written to one destination: a device node, a file (appended) or "|COMMAND".
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>

void SetPrinterDestination(const std::string& destination);
const std::string& PrinterDestination();

void PrinterWrite(std::initializer_list<std::uint8_t> bytes);
void PrinterLineEnd();
// Sends bytes to the destination, opening it at the first byte; returns 0 or an error number.
int PrinterSend(std::span<const std::uint8_t> bytes);
// Opening the data channel: returns 0 or an error number.
int PrinterOpen();
// A dump is over: a command destination is closed and waited for.
void EndPrinterJob();
