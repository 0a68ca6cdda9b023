#pragma once

#include <string>

namespace tolvane {

// The module's end of the line: a pseudo-terminal whose slave side the PC program opens as
// its serial port. The master stays open for the simulator's whole run and keeps the line's
// settings while no program has the port open, and its state tells whether one has. The
// simulator keeps no slave descriptor of its own: the master would then always show a program
// on the line.
class PseudoTerminal {
 public:
  enum class StaleMark { None, Lifted, Stuck };

  PseudoTerminal() = default;
  ~PseudoTerminal() { Close(); }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;
  // Taking another line over closes the one held before.
  PseudoTerminal& operator=(PseudoTerminal&& other) noexcept;

  // Opens a fresh pair; its slave starts raw (no echo, no translation) at `baud`.
  bool Open(int baud, std::string& error);
  // Closes both ends: any program holding the slave sees the line hang up.
  void Close();

  bool isOpen() const { return master_ >= 0; }
  int masterFd() const { return master_; }
  const std::string& slavePath() const { return slavePath_; }

  // Whether some program has the slave side open. While none has, the master reports a
  // hang-up at every poll, so it must not be polled for input then.
  bool SlaveInUse() const;

  // The rate the PC program last set on its side of the line; 0 when unreadable.
  int SlaveBaudRate() const;

  // A program that marked the port for exclusive use and went away without lifting the mark
  // (a crash, say) leaves it on the line, which refuses the next open. Call while no program
  // has the port open: opens the slave for a moment and lifts such a mark when no one holds
  // the port's lock (the assistant takes the holder of the master side for the line's far end,
  // so this open never makes the port look in use). Stuck: the mark is there, refuses this
  // process too (it lacks the right to open a marked terminal) and no program is on the line;
  // only a new line helps then.
  StaleMark LiftStaleExclusive();

 private:
  int master_ = -1;
  std::string slavePath_;
};

}  // namespace tolvane
