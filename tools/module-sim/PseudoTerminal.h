#pragma once

#include <string>

namespace tolvane {

// The module's end of the line: a pseudo-terminal whose slave side the PC program opens as
// its serial port. The master stays open for the simulator's whole run; a slave descriptor
// of its own keeps the line usable (and its settings kept) while no program has it open.
class PseudoTerminal {
 public:
  PseudoTerminal() = default;
  ~PseudoTerminal() { Close(); }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  // Opens a fresh pair; its slave starts raw (no echo, no translation) at `baud`.
  bool Open(int baud, std::string& error);
  // Closes both ends: any program holding the slave sees the line hang up.
  void Close();

  bool isOpen() const { return master_ >= 0; }
  int masterFd() const { return master_; }
  const std::string& slavePath() const { return slavePath_; }

  // The rate the PC program last set on its side of the line; 0 when unreadable.
  int SlaveBaudRate() const;

  // A program that set exclusive use and then closed the port leaves the flag on the line
  // (our own slave descriptor keeps the terminal alive), which would refuse its next open.
  // Clears the flag once no one holds the port's lock any more.
  void ReleaseStaleExclusive();

 private:
  int master_ = -1;
  int slaveHold_ = -1;
  std::string slavePath_;
};

}  // namespace tolvane
