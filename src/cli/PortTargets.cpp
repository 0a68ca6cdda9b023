/*
 * Works out which ports a command runs on and at what rate. The words are first checked for
 * conflicts, then resolved either by surveying and probing every free port or by taking the named
 * ones, which are probed only when no rate was given. Both routes end in the same target list,
 * where a non-zero status marks a port the command must not run on and carries the reason. The
 * remaining helpers give each port its own file name from a pattern.
 */
#include "cli/PortTargets.h"

#include <algorithm>

#include "cli/AtOnce.h"
#include "cli/CommandSupport.h"
#include "cli/ModuleDetect.h"
#include "cli/PortSurvey.h"
#include "cli/TraceLog.h"

namespace tolvane::cli {
namespace {

constexpr std::string_view kComPlaceholder = "{com}";

std::string Name(int com) {
  return "com" + std::to_string(com);
}

// Detects the module on each of `coms` at once, at `baud` or, for 0, at every rate. The
// probes are not traced: each port's trace is the command's own.
std::vector<DetectResult> DetectEach(const PortLocations& where, const std::vector<int>& coms,
                                     int baud, int pollsPerRate) {
  // The span below does not own its rates, so this vector has to outlive the probing; for rate 0
  // it is built but not used.
  const std::vector<int> one{baud};
  const std::span<const int> rates =
      baud != 0 ? std::span<const int>(one) : std::span<const int>(kBaudRates);
  // Each probe gets a trace of its own and no rate callback, so probes running at once share
  // neither. Callers pair result i with port i.
  return OnEachAtOnce(coms, [&](int com) {
    TraceLog untraced;
    return DetectOnPort(where, com, untraced, pollsPerRate, nullptr, rates);
  });
}

// Every port that can be opened now, each with the module found there, if any.
std::optional<TargetList> AllPorts(const PortLocations& where, int baud, int pollsPerRate,
                                   std::string& error) {
  std::vector<int> coms;
  for (const SurveyedPort& port : SurveyPorts(where)) {
    // Ports in any other state are left out without a skipped line; only a port that was free in
    // the survey can earn one.
    if (port.availability.state == PortState::Available) coms.push_back(port.info.number);
  }
  const std::vector<DetectResult> found = DetectEach(where, coms, baud, pollsPerRate);
  TargetList list;
  for (size_t i = 0; i < coms.size(); ++i) {
    const int com = coms[i];
    switch (found[i].outcome) {
      case DetectOutcome::Found:
        list.targets.push_back({com, found[i].baud, kExitOk, {}});
        break;
      case DetectOutcome::Booting:
        // A starting module stays in the list as a target with a failing status, so a scan that
        // finds nothing else still succeeds and the command can report it.
        list.targets.push_back({com, found[i].baud, kExitModule,
                                "the module is still starting; nothing was changed. Try "
                                "again in a moment"});
        break;
      case DetectOutcome::OpenFailed:
        // Free at the survey, gone or taken by the time it was probed.
        list.skipped.push_back(Name(com) +
                               " skipped: " + OpenFailure(where, com, 0, OpenStatus::OpenFailed) +
                               " (it was free a moment before)");
        break;
      // Silence on a scanned port is no error, as nobody named it; NamedPorts treats the same
      // outcome as a failure.
      case DetectOutcome::NotFound:
        break;
    }
  }
  if (list.targets.empty()) {
    error = coms.empty() ? "no serial port can be opened (see: tolvane-config ports)"
                         : "no module answered on any port that can be opened";
    return std::nullopt;
  }
  return list;
}

// The named ports; with `baud` 0, each at the rate its module answers at.
TargetList NamedPorts(const PortLocations& where, const std::vector<int>& coms, int baud,
                      int pollsPerRate) {
  TargetList list;
  if (baud != 0) {
    // With a rate given nothing is probed, so a silent or missing port shows only once the command
    // itself runs.
    for (const int com : coms) list.targets.push_back({com, baud, kExitOk, {}});
    return list;
  }
  const std::vector<DetectResult> found = DetectEach(where, coms, 0, pollsPerRate);
  for (size_t i = 0; i < coms.size(); ++i) {
    const int com = coms[i];
    // Every named port gets an entry, in the order given, even when its probe failed; only status
    // and problem change.
    PortTarget target{com, found[i].baud, kExitOk, {}};
    switch (found[i].outcome) {
      case DetectOutcome::Found:
        break;
      case DetectOutcome::Booting:
        target.status = kExitModule;
        target.problem = "the module on " + Name(com) +
                         " is still starting; nothing was changed. Try again in a moment";
        break;
      case DetectOutcome::OpenFailed:
        target.status = kExitUsage;
        target.problem = OpenFailure(where, com, 0, OpenStatus::OpenFailed);
        break;
      case DetectOutcome::NotFound:
        target.status = kExitModule;
        target.problem = "no module answered on " + Name(com) +
                         " at any of the eight rates; nothing was changed";
        break;
    }
    list.targets.push_back(target);
  }
  return list;
}

}  // namespace

// "all" counts as several even if the scan later finds a single module, since the words are judged
// before any port is touched.
bool SeveralPorts(const std::vector<std::string>& portWords) {
  return portWords.size() > 1 ||
         std::find(portWords.begin(), portWords.end(), kAllPorts) != portWords.end();
}

bool CheckPortWords(const std::vector<std::string>& portWords, std::string& error) {
  const bool all = std::find(portWords.begin(), portWords.end(), kAllPorts) != portWords.end();
  if (all && portWords.size() > 1) {
    error = "--port all names every port; give it alone";
    return false;
  }
  std::vector<int> coms;
  for (const std::string& word : portWords) {
    const int com = ParseComNumber(word);
    // Words are compared as numbers, not as text, so "com5" beside "COM 5" is caught as the same
    // port.
    if (std::find(coms.begin(), coms.end(), com) != coms.end()) {
      error = Name(com) + " is given twice";
      return false;
    }
    coms.push_back(com);
  }
  return true;
}

std::optional<TargetList> ResolveTargets(const PortLocations& where,
                                         const std::vector<std::string>& portWords, int baud,
                                         int pollsPerRate, std::string& error) {
  // Relies on CheckPortWords having passed: "all" beside another word would miss this branch and
  // be parsed as port 0.
  if (portWords.size() == 1 && portWords.front() == kAllPorts) {
    return AllPorts(where, baud, pollsPerRate, error);
  }
  std::vector<int> coms;
  for (const std::string& word : portWords) coms.push_back(ParseComNumber(word));
  return NamedPorts(where, coms, baud, pollsPerRate);
}

std::string ForPort(std::string pattern, int com) {
  const std::string name = Name(com);
  // The search resumes behind the inserted name, so replaced text is not scanned again. For port
  // 5, "{com}-{com}.json" is replaced at 0, searched on from 4, replaced at 5, and ends as
  // "com5-com5.json".
  for (size_t at = pattern.find(kComPlaceholder); at != std::string::npos;
       at = pattern.find(kComPlaceholder, at + name.size())) {
    pattern.replace(at, kComPlaceholder.size(), name);
  }
  return pattern;
}

// When this is false, ForPort returns the pattern unchanged, and several ports would all get the
// same name.
bool NamesEachPort(const std::string& pattern) {
  return pattern.find(kComPlaceholder) != std::string::npos;
}

}  // namespace tolvane::cli
