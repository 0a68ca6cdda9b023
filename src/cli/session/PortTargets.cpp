/*
 * Turns the words given for --port into targets, each a port with a rate and whether a command may
 * run there. ResolveTargets takes one of two paths: AllPorts surveys the machine and probes what
 * can be opened, while NamedTargets takes the ports as given and probes them only when no rate is
 * set. Both probe through DetectEach and match its results to the ports by index, so the port list
 * must not change between the probe and the loop that reads it. Only the path for all ports can
 * fail as a whole; a named port carries its own problem.
 */
#include "cli/session/PortTargets.h"

#include <algorithm>
#include <span>

#include "cli/files/TraceLog.h"
#include "cli/platform/PortCheck.h"
#include "cli/platform/PortSurvey.h"
#include "cli/session/AtOnce.h"
#include "cli/session/ModuleDetect.h"
#include "cli/words/PortWords.h"
#include "cli/words/ProgramName.h"

namespace tolvane::cli {
namespace {

// Detects the module on each of `coms` at once, at `baud` or, for 0, at every rate. The
// probes are not traced: each port's trace is the command's own.
std::vector<DetectResult> DetectEach(const PortLocations& where, const std::vector<PortId>& ports,
                                     int baud, int pollsPerRate) {
  const std::vector<int> one{baud};
  // The span owns nothing, so the single rate sits in a named local that outlives the probes.
  const std::span<const int> rates =
      baud != 0 ? std::span<const int>(one) : std::span<const int>(kBaudRates);
  return OnEachAtOnce(ports, [&](const PortId& port) {
    // Each probe makes its own log, so probes running at once share none.
    TraceLog untraced;
    return DetectOnPort(where, port, untraced, pollsPerRate, nullptr, rates);
  });
}

std::string StillStarting(const PortId& port) {
  return "the module on " + port.Name() + " is still starting. Try again in a moment";
}

// The wording fits a probe made with rate 0, which goes through all of kBaudRates; NamedTargets
// calls this only after such a probe.
std::string NothingFound(const PortId& port, const DetectResult& found, int pollsPerRate) {
  const std::string late = LateAnswerHint(found, pollsPerRate);
  return "no module answered on " + port.Name() + " at any of the eight rates" +
         (late.empty() ? std::string() : " (" + late + ")");
}

// Every port that can be opened now, each with the module found there, if any, and every port
// that cannot be used, skipped.
std::optional<std::vector<PortTarget>> AllPorts(const PortLocations& where, int baud,
                                                int pollsPerRate, std::string& error) {
  std::vector<PortId> coms;
  std::vector<PortTarget> skipped;
  for (const SurveyedPort& port : SurveyPorts(where)) {
    // A port without a device goes into neither list, so it is not reported at all.
    const PortState state = port.availability.state;
    if (state == PortState::Available) {
      coms.push_back(PortId::Com(port.info.number));
    } else if (state != PortState::NoDevice) {
      skipped.push_back(
          {PortId::Com(port.info.number), 0, TargetUse::Skipped, port.availability.reason});
    }
  }
  const std::vector<DetectResult> found = DetectEach(where, coms, baud, pollsPerRate);
  std::vector<PortTarget> targets;
  for (size_t i = 0; i < coms.size(); ++i) {
    const PortId& com = coms[i];
    switch (found[i].outcome) {
      case DetectOutcome::Found:
        targets.push_back({com, found[i].baud, TargetUse::Run, {}});
        break;
      case DetectOutcome::Booting:
        targets.push_back({com, found[i].baud, TargetUse::Booting, StillStarting(com)});
        break;
      case DetectOutcome::OpenFailed:
        // Free at the survey, gone or taken by the time it was probed.
        skipped.push_back(
            {com, 0, TargetUse::Skipped,
             OpenFailure(found[i].openFailure, com, 0) + " (it was free a moment before)"});
        break;
      // A silent port is dropped here, though NamedTargets reports it. With a module on com3,
      // silence on com4 and com5 held elsewhere, the result is com3 to run and com5 skipped.
      case DetectOutcome::NotFound:
        break;
    }
  }
  // One skipped port is enough to return a list, so a result may hold no target to run.
  if (targets.empty() && skipped.empty()) {
    error = coms.empty()
                ? "no serial port can be opened (see: " + std::string(kProgramName) + " ports)"
                : "no module answered on any port that can be opened";
    return std::nullopt;
  }
  targets.insert(targets.end(), skipped.begin(), skipped.end());
  // Skipped ports were gathered apart, so sorting puts them back among the others in port order.
  std::sort(targets.begin(), targets.end(),
            [](const PortTarget& a, const PortTarget& b) { return a.port < b.port; });
  return targets;
}

// The named ports; with `baud` 0, each at the rate its module answers at.
std::vector<PortTarget> NamedTargets(const PortLocations& where, const std::vector<PortId>& ports,
                                     int baud, int pollsPerRate) {
  std::vector<PortTarget> targets;
  if (baud != 0) {
    // Nothing is opened here, so Run does not yet show that a module answers.
    for (const PortId& port : ports) targets.push_back({port, baud, TargetUse::Run, {}});
    return targets;
  }
  const std::vector<DetectResult> found = DetectEach(where, ports, 0, pollsPerRate);
  for (size_t i = 0; i < ports.size(); ++i) {
    const PortId& com = ports[i];
    PortTarget target{com, found[i].baud, TargetUse::Run, {}};
    switch (found[i].outcome) {
      case DetectOutcome::Found:
        break;
      case DetectOutcome::Booting:
        target.use = TargetUse::Booting;
        target.problem = StillStarting(com);
        break;
      case DetectOutcome::OpenFailed:
        target.use = TargetUse::Unavailable;
        target.problem = OpenFailure(found[i].openFailure, com, 0);
        break;
      case DetectOutcome::NotFound:
        target.use = TargetUse::NoModule;
        target.problem = NothingFound(com, found[i], pollsPerRate);
        break;
    }
    targets.push_back(target);
  }
  return targets;
}

}  // namespace

std::optional<std::vector<PortTarget>> ResolveTargets(const PortLocations& where,
                                                      const std::vector<std::string>& portWords,
                                                      int baud, int pollsPerRate,
                                                      std::string& error) {
  // The word for all ports counts only when it stands alone.
  if (portWords.size() == 1 && portWords.front() == kAllPorts) {
    return AllPorts(where, baud, pollsPerRate, error);
  }
  return NamedTargets(where, NamedPorts(portWords), baud, pollsPerRate);
}

}  // namespace tolvane::cli
