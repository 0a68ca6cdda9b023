// Enumeration: one EnumeratePorts over COM1 to COM2048, at this machine's default locations
// (/dev and the per-user port directory) and with pseudo-terminals linked into a private port
// directory, so that every step a present port costs is taken: the open probe, the search
// for other processes that hold it, the lock files.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BenchPlan.h"
#include "serial/SerialPort.h"

namespace tolvane::bench {
namespace {

constexpr int kFirstLinkedCom = 1281;

void Report(benchmark::State& state, const EnumerateStats& stats, size_t found) {
  state.counters["open_attempts"] = stats.openAttempts;
  state.counters["ports_found"] = static_cast<double>(found);
  state.counters["processes_searched"] = stats.processesSearched;
  state.counters["descriptors_searched"] = stats.descriptorsSearched;
}

void BM_EnumeratePorts(benchmark::State& state) {
  const PortLocations where = PortLocations::Default();
  EnumerateStats stats;
  size_t found = 0;
  for (auto _ : state) {
    found = EnumeratePorts(where, &stats).size();
  }
  Report(state, stats, found);
}

// `count` pseudo-terminals linked as com1281 onwards into a private port directory, with an
// empty device root and lock directory beside it.
class LinkedPtys {
 public:
  explicit LinkedPtys(int count) {
    std::string pattern = std::filesystem::temp_directory_path() / "tolvane-bench-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) return;
    dir_ = pattern;
    std::filesystem::create_directory(dir_ + "/dev");
    std::filesystem::create_directory(dir_ + "/lock");
    ::mkdir((dir_ + "/ports").c_str(), 0700);
    where_.deviceRoot = dir_ + "/dev";
    where_.portDirectory = dir_ + "/ports";
    where_.sysfsRoot = dir_ + "/sys";
    where_.lockDirectories = {dir_ + "/lock"};
    for (int i = 0; i < count; ++i) {
      const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
      if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) break;
      masters_.push_back(master);
      const std::string link = where_.portDirectory + "/com" + std::to_string(kFirstLinkedCom + i);
      if (::symlink(::ptsname(master), link.c_str()) != 0) break;
    }
  }
  ~LinkedPtys() {
    for (int master : masters_) ::close(master);
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  LinkedPtys(const LinkedPtys&) = delete;
  LinkedPtys& operator=(const LinkedPtys&) = delete;

  const PortLocations& where() const { return where_; }

 private:
  std::string dir_;
  PortLocations where_;
  std::vector<int> masters_;
};

void BM_EnumerateLinkedPtys(benchmark::State& state) {
  const LinkedPtys ptys(static_cast<int>(state.range(0)));
  EnumerateStats stats;
  size_t found = 0;
  for (auto _ : state) {
    found = EnumeratePorts(ptys.where(), &stats).size();
  }
  Report(state, stats, found);
  if (found != static_cast<size_t>(state.range(0))) state.SkipWithError("not every port listed");
}

}  // namespace

void RegisterEnumerationBenchmarks(const BenchPlan& plan) {
  benchmark::internal::Benchmark* const registered[] = {
      benchmark::RegisterBenchmark("enumerate_ports", BM_EnumeratePorts),
      benchmark::RegisterBenchmark("enumerate_ports_linked_ptys", BM_EnumerateLinkedPtys)->Arg(8),
  };
  for (benchmark::internal::Benchmark* b : registered) {
    b->Repetitions(plan.Repetitions(9))->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
    if (plan.smoke) b->Iterations(1);  // else as many as Google Benchmark's minimum time takes
  }
}

}  // namespace tolvane::bench
