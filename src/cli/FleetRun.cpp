/*
 * Runs one command callback on one port or on several and merges the outcomes into one exit
 * status. RunOnPorts checks the port words, then either calls the callback directly, so that its
 * output appears as it is produced, or resolves the ports and lets RunOne capture each port's
 * output. Captured text is printed only after OnEachAtOnce has returned the runs, so the reports
 * of different ports do not mix. Text and JSON output are both built from the same PortRun
 * records.
 */
#include "cli/FleetRun.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "cli/AtOnce.h"
#include "cli/CommandOutput.h"
#include "cli/ModuleDetect.h"
#include "cli/PortTargets.h"

namespace tolvane::cli {
namespace {

// One port's run: its target, status and what it printed.
struct PortRun {
  PortTarget target;
  // Holds the callback's status, or the target's own when the target could not be used and the
  // callback was not called.
  int status = kExitOk;
  std::string out;
  std::string err;
};

std::string Name(int com) {
  return "com" + std::to_string(com);
}

std::string_view StatusWord(std::string_view command, const PortRun& run) {
  switch (run.status) {
    case kExitOk:
      return "ok";
    case kExitModule:
      // verify's 1 with nothing gone wrong: the module was read and is not like the profile.
      return command == "verify" && run.err.empty() ? "differs" : "failed";
    case kExitUsage:
      return "error";
    case kExitPartial:
      return "partial";
    // This covers a command ended by a stop signal, whose status is 128 plus the signal's number.
    default:
      return "stopped";
  }
}

// Each line of `text` with `lead` before it.
std::string EachLineLed(const std::string& text, const std::string& lead) {
  std::string led;
  size_t start = 0;
  // The line end stays with its line, and a last line without one gets it below: "a\nb" led by
  // "com5: " becomes "com5: a\ncom5: b\n". Empty text stays empty, so a silent port prints
  // nothing.
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    const size_t stop = end == std::string::npos ? text.size() : end + 1;
    led += lead + text.substr(start, stop - start);
    start = stop;
  }
  if (!led.empty() && led.back() != '\n') led += '\n';
  return led;
}

PortRun RunOne(std::string_view command, const LinkOptions& link, const PortTarget& target,
               const PortCommand& onePort) {
  PortRun run{target, target.status, {}, {}};
  // The capture must exist before the target's status is tested, so that Fail's message for an
  // unusable target is kept in run.err like a command's own messages.
  OutputCapture capture;
  if (target.status != kExitOk) {
    Fail(command, target.problem, target.status);
  } else {
    LinkOptions one = link;
    one.port = Name(target.com);
    one.baud = target.baud;
    // The trace name is made per port here, since the runs go on at once and each writes its own
    // trace.
    one.traceFile = ForPort(link.traceFile, target.com);
    run.status = onePort(one);
  }
  run.out = capture.out();
  run.err = capture.err();
  return run;
}

// The last thing the port's run said on standard error, without the program's name: why it
// did not end well.
std::string Reason(std::string_view command, const PortRun& run) {
  std::string text = run.err;
  while (!text.empty() && text.back() == '\n') text.pop_back();
  // Trailing line ends are gone by now, so the last '\n' left, if any, stands just before the last
  // line. With "tolvane-config read: no answer\n" there is none, the whole text is taken, and "no
  // answer" remains once the lead is removed.
  std::string line = text.substr(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
  const std::string lead = std::string(kProgramName) + " " + std::string(command) + ": ";
  if (line.starts_with(lead)) line.erase(0, lead.size());
  return line;
}

// Gives lines such as "com5 9600 ok". A rate of 0 is shown as "-", and a reason is added only when
// the status is not 0 and something was said on standard error.
std::string Summary(std::string_view command, const PortRun& run) {
  std::string line = Name(run.target.com) + " " +
                     (run.target.baud != 0 ? std::to_string(run.target.baud) : "-") + " " +
                     std::string(StatusWord(command, run));
  if (run.status != kExitOk && !run.err.empty()) line += ": " + Reason(command, run);
  return line + "\n";
}

// A port's messages as "tolvane-config read: com5: ...", each naming its port.
std::string ErrorsNamingPort(std::string_view command, const PortRun& run) {
  const std::string lead = std::string(kProgramName) + " " + std::string(command) + ": ";
  std::string named = EachLineLed(run.err, Name(run.target.com) + ": ");
  const std::string portLead = Name(run.target.com) + ": " + lead;
  // EachLineLed has put the port before the program's name; this swaps the two. Old and new text
  // have the same length, so stepping on by portLead.size() lands just after the replacement.
  // Lines without the program's name keep the port in front.
  for (size_t at = named.find(portLead); at != std::string::npos;
       at = named.find(portLead, at + portLead.size())) {
    named.replace(at, portLead.size(), lead + Name(run.target.com) + ": ");
  }
  return named;
}

void PrintText(std::string_view command, const std::vector<PortRun>& runs) {
  for (const PortRun& run : runs) {
    PrintOut(EachLineLed(run.out, Name(run.target.com) + ": "));
    PrintErr(ErrorsNamingPort(command, run));
  }
  for (const PortRun& run : runs) PrintOut(Summary(command, run));
}

void PrintJson(std::string_view command, const std::vector<PortRun>& runs, int worst) {
  nlohmann::ordered_json ports = nlohmann::ordered_json::array();
  for (const PortRun& run : runs) {
    nlohmann::ordered_json port{{"port", Name(run.target.com)},
                                {"baud", run.target.baud},
                                {"status", run.status},
                                {"result", nullptr}};
    // With exceptions turned off, parse returns a discarded value for output that is empty or not
    // JSON, and "result" then stays null.
    const auto result = nlohmann::ordered_json::parse(run.out, nullptr, false);
    if (!result.is_discarded()) port["result"] = result;
    if (!run.err.empty()) port["error"] = Reason(command, run);
    ports.push_back(std::move(port));
  }
  const nlohmann::ordered_json document{
      {"schema", 1}, {"command", command}, {"ports", ports}, {"status", worst}};
  PrintOut(document.dump(2) + "\n");
  // Messages go to standard error, so standard output holds the one document and can be parsed
  // whole.
  for (const PortRun& run : runs) PrintErr(ErrorsNamingPort(command, run));
}

}  // namespace

int RunOnPorts(std::string_view command, const LinkOptions& link, bool json,
               const std::vector<std::string>& writtenFiles, const PortCommand& onePort) {
  const bool several = SeveralPorts(link.ports);
  std::string error;
  if (!CheckPortWords(link.ports, error)) return Fail(command, error, kExitUsage);
  if (!several && !link.autoBaud) {
    LinkOptions one = link;
    one.port = link.ports.front();
    return onePort(one);
  }
  // Names are checked before the ports are resolved, so a name that would be shared ends the
  // command before any port is run.
  if (several) {
    std::vector<std::string> files = writtenFiles;
    if (!link.traceFile.empty()) files.push_back(link.traceFile);
    for (const std::string& file : files) {
      if (!NamesEachPort(file)) {
        return Fail(command,
                    "\"" + file + "\" would be written for every port: put {com} in its name " +
                        "(it becomes the port's name, e.g. com5)",
                    kExitUsage);
      }
    }
  }
  // A rate of 0 asks ResolveTargets to find each port's rate.
  const std::optional<TargetList> list =
      ResolveTargets(PortLocations::Default(), link.ports, link.autoBaud ? 0 : link.baud,
                     kDetectPollsPerRate, error);
  if (!list) return Fail(command, error, kExitModule);
  if (!several) {
    // One port at the rate found: the command's report as it always is.
    const PortTarget& target = list->targets.front();
    if (target.status != kExitOk) return Fail(command, target.problem, target.status);
    LinkOptions one = link;
    one.port = Name(target.com);
    one.baud = target.baud;
    return onePort(one);
  }
  // Fail is used here only to print; its return value is dropped, so a skipped port does not
  // affect the exit status.
  for (const std::string& skipped : list->skipped) Fail(command, skipped, kExitOk);
  const std::vector<PortRun> runs = OnEachAtOnce(list->targets, [&](const PortTarget& target) {
    return RunOne(command, link, target, onePort);
  });
  int worst = kExitOk;
  // Statuses 0, 3 and 130 give 130: a stop outranks the ordinary failures.
  for (const PortRun& run : runs) worst = std::max(worst, run.status);
  if (json) {
    PrintJson(command, runs, worst);
  } else {
    PrintText(command, runs);
  }
  return worst;
}

}  // namespace tolvane::cli
