#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the start-up launchers share, on Linux (tolvane-bench-startup) and on Windows under
// Wine (tolvane-bench-win32-startup): their command line, the order of the runs, and the
// figures. How one program is started and watched is each launcher's own.
namespace tolvane::bench {

// One start of a program: until its dialog was shown, and the memory it held then.
struct StartupSample {
  double startMs = 0;
  double memoryMb = 0;
  double visibleMs = -1;  // the window visible before it was painted; negative: not watched
};

// The samples of one program, in the order of its runs.
struct StartupSeries {
  std::vector<double> startMs;
  std::vector<double> memoryMb;
  std::vector<double> visibleMs;

  void Add(const StartupSample& sample);
};

//   [--runs N] [--smoke] ASSISTANT YARDSTICK [REFERENCE]
// --smoke: one run of each program and no warm-up, to see that the benchmark still runs.
template <class Char>
struct StartupCommand {
  int runs = 0;
  bool smoke = false;
  std::vector<std::basic_string<Char>> programs;
};

// How a launcher words its figures.
struct StartupWording {
  const char* heading;      // the figure's title, before "(median of N runs each)"
  const char* shown;        // the moment timed: "shown", "painted"
  const char* memory;       // the memory read then: "resident", "working set"
  const char* memoryRatio;  // its name in the ratios: "memory", "working set"
  const char* yardstick;    // the yardstick program: "minimal Qt dialog"
};

// "usage: PROGRAM [--runs N] [--smoke] ASSISTANT YARDSTICK [REFERENCE]" on standard error.
void PrintStartupUsage(const char* programName);

namespace startup_detail {
template <class Char>
bool IsFlag(const Char* arg, std::string_view flag) {
  size_t i = 0;
  for (; arg[i] != 0 && i < flag.size(); ++i) {
    if (arg[i] != static_cast<Char>(flag[i])) return false;
  }
  return arg[i] == 0 && i == flag.size();
}

// A count of at least 1; 0 for anything else.
template <class Char>
int Count(const Char* arg) {
  int value = 0;
  for (; *arg != 0; ++arg) {
    if (*arg < '0' || *arg > '9' || value > 100000) return 0;
    value = value * 10 + static_cast<int>(*arg - '0');
  }
  return value;
}
}  // namespace startup_detail

// Null (after the usage on standard error) when the command line is not of that form.
template <class Char>
std::optional<StartupCommand<Char>> ParseStartupCommand(int argc, Char** argv, int defaultRuns,
                                                        const char* programName) {
  using namespace startup_detail;
  StartupCommand<Char> command;
  command.runs = defaultRuns;
  bool good = true;
  for (int i = 1; i < argc; ++i) {
    if (IsFlag(argv[i], "--runs") && i + 1 < argc) {
      command.runs = Count(argv[++i]);
      good = good && command.runs > 0;
    } else if (IsFlag(argv[i], "--smoke")) {
      command.smoke = true;
    } else {
      command.programs.emplace_back(argv[i]);
    }
  }
  if (command.smoke) command.runs = 1;
  if (!good || command.programs.size() < 2 || command.programs.size() > 3) {
    PrintStartupUsage(programName);
    return std::nullopt;
  }
  return command;
}

// Starts program `index` once and watches it; null when it did not show its dialog (the
// launcher has said why).
using RunProgramOnce = std::function<std::optional<StartupSample>(size_t index)>;

// Runs each of `programs` once unmeasured, so that all start with warm caches (not in a smoke
// run), and then `runs` times each in turn. Null when one did not show its dialog.
std::optional<std::vector<StartupSeries>> MeasureInTurn(size_t programs, int runs, bool warmUp,
                                                        const RunProgramOnce& runOnce);

// The medians of the assistant (the first series), the yardstick (the second) and the
// reference (a third, when there is one), and the ratios the figure is judged by.
void PrintStartupFigures(const StartupWording& wording, int runs,
                         const std::vector<StartupSeries>& series);

}  // namespace tolvane::bench
