#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include <sys/types.h>

namespace tolvane {

// Which of some devices other processes have open, found the way fuser finds them: through
// the descriptors under /proc/<pid>/fd of every process this one may look into. Processes of
// other users cannot be looked into without root and are passed over. This process is left
// out: its own opens of a port are all exclusive, and their locks turn it away. The master
// side of a pseudo-terminal is another device (ptmx), so it never counts for its slave.
//
// A descriptor is judged by the device number of its open file. The path its link names is
// looked at first: one ending in a wanted device's path is confirmed by its number. Any other
// open file's number is taken as the kernel has it cached, so that no file system's server
// is asked: a stalled network file system would stall the search with it. The number finds a
// device a process holds under another name, such as one a container was given under a name
// of its own.
class PortHolders {
 public:
  struct Device {
    dev_t device = 0;
    std::string path;  // the device's own path (links followed), as /proc shows open files
  };

  struct Stats {
    int processes = 0;    // processes whose descriptors were read
    int descriptors = 0;  // descriptors looked at
    int examined = 0;     // descriptors whose path named a wanted device, confirmed by number
    int byNumber = 0;     // descriptors of other paths, judged by their cached number alone
  };

  // Searches /proc once for all of `devices`; an empty list searches nothing. Devices without
  // a path cannot be recognised and are not searched for.
  static PortHolders Find(const std::vector<Device>& devices);

  bool Held(dev_t device) const { return held_.count(device) != 0; }
  // The processes holding `device`, in the order /proc lists them.
  std::vector<pid_t> Holders(dev_t device) const;
  const Stats& stats() const { return stats_; }

 private:
  std::unordered_map<dev_t, std::vector<pid_t>> held_;
  Stats stats_;
};

}  // namespace tolvane
