#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace tolvane::testing {

// A pseudo-terminal pair standing in for a serial line: the slave plays the PC's port, the
// test talks and listens on the master side as the module would.
class Pty {
 public:
  enum class Slave { Unlocked, Locked };  // a locked slave cannot be opened (EIO)

  explicit Pty(Slave lock = Slave::Unlocked);
  ~Pty();
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  int MasterFd() const { return master_; }
  const std::string& SlavePath() const { return slavePath_; }
  dev_t SlaveDevice() const;

  // Hangs the line up for the slave side, as a pulled adapter would.
  void CloseMaster();

  // Sends from the module's side; every byte is written or the test fails.
  void SendToPort(std::string_view bytes) const;
  // Collects what the port sent until `count` bytes have come or `limit` has passed.
  std::string ReceiveFromPort(size_t count, std::chrono::milliseconds limit) const;

  // The slave's settings as seen from the master side (the master's ioctls act on the slave).
  unsigned long SlaveCflag() const;
  void SetSlaveCflagBits(unsigned long bits) const;

  // Gives the slave seven data bits and keeps them, and its rate, whatever the port sets (the
  // setting is taken, and nothing changes), as an adapter with settings of its own does; or
  // lets the port set them again. Takes root (TIOCSLCKTRMIOS); false without.
  bool KeepOwnSettings(bool keep) const;

  // Whether the slave carries the exclusive mark (TIOCEXCL). An unprivileged open of a marked
  // slave is refused, which answers the question as well.
  bool SlaveMarkedExclusive() const;

 private:
  int master_ = -1;
  std::string slavePath_;
};

}  // namespace tolvane::testing
