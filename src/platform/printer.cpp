#include "platform/printer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include "platform/errors.h"
#include "platform/faults.h"

namespace {

std::string destination = "LPT1.PRN";
int printerFd = -1;
std::FILE* printerPipe = nullptr;

bool IsCommand() {
  return !destination.empty() && destination[0] == '|';
}

// Opens the destination if it is not open yet; returns 0 or an error number.
int OpenDestination() {
  if (printerFd >= 0 || printerPipe) return 0;
  if (IsCommand()) {
    std::signal(SIGPIPE, SIG_IGN);  // a command that exits early is a write error, not a signal
    printerPipe = popen(destination.c_str() + 1, "w");
    return printerPipe ? 0 : ERR_DEVICE_UNAVAILABLE;
  }
  struct stat st;
  const bool exists = stat(destination.c_str(), &st) == 0;
  int flags = O_WRONLY | O_CLOEXEC;
  if (!exists) {
    // A device that is not there is unavailable; never create a file in its place.
    if (destination.rfind("/dev/", 0) == 0) return ERR_DEVICE_UNAVAILABLE;
    flags |= O_CREAT | O_APPEND;
  } else if (S_ISREG(st.st_mode)) {
    flags |= O_APPEND;
  }
  printerFd = open(destination.c_str(), flags, 0666);
  return printerFd >= 0 ? 0 : ERR_DEVICE_UNAVAILABLE;
}

}  // namespace

void SetPrinterDestination(const std::string& d) {
  EndPrinterJob();
  destination = d;
}

const std::string& PrinterDestination() {
  return destination;
}

int PrinterOpen() {
  if (const int fault = TakeFault("printer")) return fault;
  return OpenDestination();
}

int PrinterSend(std::span<const std::uint8_t> bytes) {
  if (const int fault = TakeFault("printer")) return fault;
  if (const int e = OpenDestination()) return e;
  if (printerPipe) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), printerPipe) != bytes.size() ||
        std::fflush(printerPipe) != 0)
      return ERR_DEVICE_FAULT;
    return 0;
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(printerFd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return errno == ENOSPC ? ERR_OUT_OF_PAPER : ERR_DEVICE_FAULT;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

void PrinterWrite(std::initializer_list<std::uint8_t> bytes) {
  RunStep([&] { return PrinterSend(std::span<const std::uint8_t>(bytes.begin(), bytes.size())); });
}

void PrinterLineEnd() {
  PrinterWrite({13, 10});
}

void EndPrinterJob() {
  if (printerPipe) {
    pclose(printerPipe);
    printerPipe = nullptr;
  }
  if (printerFd >= 0) {
    close(printerFd);
    printerFd = -1;
  }
}
