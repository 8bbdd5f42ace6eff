#pragma once
// The printer on LPT1, reached by the control channel (PrinterWrite, PrinterLineEnd) and by the
// data channel, the printer opened as "LPT1:BIN" under a file number. Both deliver their bytes in
// the order written, unchanged and unbuffered, to one destination:
//   - a device node such as /dev/usb/lp0 (opened for writing, never created),
//   - a file (the bytes are appended; the file is created when missing),
//   - "|COMMAND": a command run by /bin/sh that receives the bytes on its standard input,
//   - "pdf:FILE" or "png:FILE": the virtual printer, which puts each job on paper in FILE
//     (platform/paper_printer.h).
// The destination is opened at the first byte of a printer job and closed (a command waited for)
// by EndPrinterJob. Failures are error numbers: 68 when the destination cannot be opened or does
// not exist, 25 when a write fails (a device error, a command that has exited), 27 when a device
// reports that it is out of paper, 24 when the destination takes no byte for the printer time-out
// (30 seconds unless set), or a command has not ended that long after its input was closed; the
// command and what it started are then ended. While the program waits on the printer the host
// keeps answering (Host::KeepAnswering); when the user chooses to end the program meanwhile, the
// wait is given up as a time-out.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>

void SetPrinterDestination(const std::string& destination);
// The printer time-out, in seconds, held within MIN_PRINTER_TIMEOUT..MAX_PRINTER_TIMEOUT.
constexpr double DEFAULT_PRINTER_TIMEOUT = 30;
constexpr double MIN_PRINTER_TIMEOUT = 0.1;
constexpr double MAX_PRINTER_TIMEOUT = 86400;  // a day
void SetPrinterTimeout(double seconds);

void PrinterWrite(std::initializer_list<std::uint8_t> bytes);
void PrinterLineEnd();
// Sends bytes to the destination, opening it at the first byte; returns 0 or an error number.
// Every call is one call of the fault service "printer".
int PrinterSend(std::span<const std::uint8_t> bytes);
// Opening the data channel opens the destination; returns 0 or an error number. OpenFile takes
// the "printer" fault of the opening before it calls this.
int PrinterOpen();
// The job is over: the destination is closed and a command waited for. Returns 25 when the
// command failed (exited with a status other than 0, or was killed), 24 when it had to be ended,
// else 0. Safe to call when
// nothing is open; never throws.
int EndPrinterJob();
