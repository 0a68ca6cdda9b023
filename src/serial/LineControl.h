#pragma once

namespace tolvane {

// The steps that configure an open port, one call each, so that their order can be watched.
class LineControl {
 public:
  virtual ~LineControl() = default;
  // DTR and RTS inactive. True also when the port has no modem lines to drop.
  virtual bool DropModemLines() = 0;
  // A raw 8-bit line with the port's own parity and stop bits, checked after it was set.
  virtual bool MakeRaw() = 0;
  // `baud` in both directions; false when the request itself is refused.
  virtual bool SetRate(int baud) = 0;
  // The output rate the driver reports now, or -1 when it cannot be read.
  virtual int Rate() = 0;
};

}  // namespace tolvane
