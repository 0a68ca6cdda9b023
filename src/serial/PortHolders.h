#pragma once

#include <unordered_set>
#include <vector>

#include <sys/types.h>

namespace tolvane {

// Which of some devices other processes have open, found the way fuser finds them: through
// the descriptors under /proc/<pid>/fd of every process this one may look into. Processes of
// other users cannot be looked into without root and are passed over. This process is left
// out: its own opens of a port are all exclusive, and their locks turn it away. The master
// side of a pseudo-terminal is another device (ptmx), so it never counts for its slave.
class PortHolders {
 public:
  struct Stats {
    int processes = 0;    // processes whose descriptors were read
    int descriptors = 0;  // descriptors looked at
  };

  // Searches /proc once for all of `devices`; an empty list searches nothing.
  static PortHolders Find(const std::vector<dev_t>& devices);

  bool Held(dev_t device) const { return held_.count(device) != 0; }
  const Stats& stats() const { return stats_; }

 private:
  std::unordered_set<dev_t> held_;
  Stats stats_;
};

}  // namespace tolvane
