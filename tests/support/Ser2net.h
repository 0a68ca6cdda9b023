#pragma once

#include <string>

#include <sys/types.h>

#include "TempDir.h"

namespace tolvane::testing {

// A ser2net serial device server in front of one device, for tests: it listens on two free
// localhost ports, one speaking telnet with COM-PORT-OPTION and one plain TCP, each taking
// one client at a time. It runs from the constructor until the object goes; a failed start
// leaves started() false and error() saying why.
class Ser2net {
 public:
  // `device`: the line to serve (a path; it may be missing, which ser2net reports to each
  // client); `baud`: the rate each session starts at.
  Ser2net(const std::string& device, int baud);
  ~Ser2net();
  Ser2net(const Ser2net&) = delete;
  Ser2net& operator=(const Ser2net&) = delete;

  bool started() const { return pid_ > 0 && error_.empty(); }
  // Why it did not start.
  const std::string& error() const { return error_; }
  int telnetPort() const { return telnetPort_; }
  int rawPort() const { return rawPort_; }
  // What ser2net printed so far (its debug output), for a failure message.
  std::string Log() const;

 private:
  std::string Config(const std::string& device, int baud) const;
  void Launch(const std::string& configFile);
  // Waits until both ports listen; false when ser2net ended or did not get there in time.
  bool WaitUntilListening() const;
  void Kill();

  TempDir dir_;
  int telnetPort_ = 0;
  int rawPort_ = 0;
  pid_t pid_ = -1;
  std::string error_;
};

}  // namespace tolvane::testing
