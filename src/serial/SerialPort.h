#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The PC serial port as the rest of the program sees it: numbered COM ports, an exclusive
// open at a chosen baud rate, bounded writes and reads that never wait. Nothing here names a
// platform type, so the POSIX and Win32 forms share it.
namespace tolvane {

// Where COM numbers are looked up and where other programs' claims on ports are found.
// Tests point them at temporary directories.
struct PortLocations {
  std::string deviceRoot = "/dev";  // the fixed table's devices live here
  std::string portDirectory;        // per-user links named comN; empty: none
  std::string sysfsRoot = "/sys";   // where adapters' USB names and placeholder ports are looked up
  // The directory from which down to portDirectory every directory must be the user's own
  // and writable by no one else; empty: portDirectory alone is checked.
  std::string portDirectoryTop{};
  // Where UUCP lock files (LCK..ttyUSB0) are looked for.
  std::vector<std::string> lockDirectories{"/run/lock"};

  // "/dev", $XDG_RUNTIME_DIR/tolvane-assistant/ports checked from $XDG_RUNTIME_DIR down, or
  // /tmp/tolvane-assistant-<uid>/ports checked from /tmp/tolvane-assistant-<uid> down when
  // XDG_RUNTIME_DIR is unset; /run/lock, and /var/lock where that is another directory.
  static PortLocations Default();
};

struct PortInfo {
  int number = 0;            // the COM number shown as "com %d"
  std::string devicePath;    // what the number maps to
  std::string manufacturer;  // USB adapters only, when sysfs has them
  std::string product;
  std::string usbId;  // "vvvv:pppp"
};

enum class OpenStatus { Opened, OpenFailed, ConfigFailed };

// Why a port did not open, as the open found it.
enum class OpenProblem {
  None,          // it opened
  NoDevice,      // nothing behind the number, or the device is gone
  InUse,         // another program holds it (or its lock file names a live process)
  NoPermission,  // the system refuses this user
  RateRefused,   // it opened, but the adapter takes no such rate
  Other,         // anything else the system reports; `systemError` says what
};

// An open's status with its reason, so that whoever reports it need not probe the port again.
struct OpenResult {
  OpenStatus status = OpenStatus::OpenFailed;
  OpenProblem problem = OpenProblem::Other;
  int systemError = 0;   // errno, or the Windows error code, of the step that failed
  std::string device{};  // the device the number led to; empty when it leads nowhere
  // InUse by a lock file: the file and the live process it names.
  std::string lockFile{};
  long lockPid = 0;
  // A network port's server's or network's own words for why the open failed, in one short
  // line; empty for local ports.
  std::string detail{};
};

inline constexpr int kMaxComNumber = 2048;
inline constexpr int kWriteTimeoutMs = 5000;

class SerialPort {
 public:
  virtual ~SerialPort() = default;
  // Writes all of `bytes` within the write time-out. Failures are not reported: a dead line
  // looks like a module that stays silent.
  virtual void Write(std::string_view bytes) = 0;
  // Returns what is buffered, up to `capacity` bytes, at once; 0 when nothing is waiting
  // or the read failed.
  virtual size_t Poll(char* buffer, size_t capacity) = 0;
  // True once the line is gone (hung up, the device removed, the connection dropped): no byte
  // will pass again. A port that cannot tell stays false.
  virtual bool Lost() const { return false; }
};

struct EnumerateStats {
  int openAttempts = 0;         // how many device paths were actually opened to probe them
  int processesSearched = 0;    // processes whose open descriptors were looked through
  int descriptorsSearched = 0;  // their descriptors
};

// COM1 to COM2048 in ascending order, leaving out ports that do not exist or cannot be opened,
// and ports in use: held open by another process that this one may look into (whether or not
// it locked them), named by a UUCP lock file of a live process, or held exclusively by anyone
// (this program included).
std::vector<PortInfo> EnumeratePorts(const PortLocations& where, EnumerateStats* stats = nullptr);

// Opens COM `number` exclusively and configures it: `baud`, 8 data bits, the port's own
// parity and stop bits, DTR and RTS off, raw bytes both ways. A port in use, as enumeration
// tells it, does not open. On ConfigFailed the port has
// already been closed again. `port` is only replaced when the port opened.
OpenStatus OpenPort(const PortLocations& where, int number, int baud,
                    std::unique_ptr<SerialPort>& port);
// The same open, with why it failed.
OpenResult OpenPortExplained(const PortLocations& where, int number, int baud,
                             std::unique_ptr<SerialPort>& port);

// The device path COM `number` maps to, or empty when it maps to nothing.
std::string DevicePathFor(const PortLocations& where, int number);

}  // namespace tolvane
