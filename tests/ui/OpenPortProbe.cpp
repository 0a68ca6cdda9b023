// Another program that wants the port: tries the assistant's own open path on one COM number
// and says what came of it. Used by the exclusive-use test, which needs a second process.
//
//   tolvane-open-port-probe DEVICE_ROOT PORT_DIRECTORY COM_NUMBER BAUD
//
// Prints "opened", "open failed" or "config failed" and exits with 0, 1 or 3 to match; 2 on
// unusable arguments. An opened port is closed again at once.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "serial/SerialPort.h"

namespace {

struct Outcome {
  const char* text;
  int exitCode;
};

Outcome Describe(tolvane::OpenStatus status) {
  switch (status) {
    case tolvane::OpenStatus::Opened:
      return {"opened", 0};
    case tolvane::OpenStatus::OpenFailed:
      return {"open failed", 1};
    case tolvane::OpenStatus::ConfigFailed:
      return {"config failed", 3};
  }
  return {"?", 2};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s DEVICE_ROOT PORT_DIRECTORY COM_NUMBER BAUD\n", argv[0]);
    return 2;
  }
  tolvane::PortLocations where;
  where.deviceRoot = argv[1];
  where.portDirectory = argv[2];
  const int number = std::atoi(argv[3]);
  const int baud = std::atoi(argv[4]);
  if (number <= 0 || baud <= 0) {
    std::fprintf(stderr, "COM number and baud rate must be positive\n");
    return 2;
  }
  std::unique_ptr<tolvane::SerialPort> port;
  const Outcome outcome = Describe(tolvane::OpenPort(where, number, baud, port));
  std::printf("%s\n", outcome.text);
  return outcome.exitCode;
}
