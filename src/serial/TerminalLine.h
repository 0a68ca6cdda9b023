#pragma once

#include "serial/LineControl.h"

namespace tolvane {

// The configuration steps on an open terminal device.
class TerminalLine final : public LineControl {
 public:
  explicit TerminalLine(int fd) : fd_(fd) {}

  bool DropModemLines() override;
  bool MakeRaw() override;
  bool SetRate(int baud) override;
  int Rate() override;

 private:
  int fd_;
};

}  // namespace tolvane
