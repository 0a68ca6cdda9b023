/*
 * Turns the result of a write into a report, with one text line and one JSON row per setting, both
 * made in the same pass so their order and outcome agree. A port that could not be opened leaves
 * early with an error and no rows. Otherwise the document is filled first, and the write's status
 * is judged last, which gives the verdict, exit status and message.
 */
#include "cli/output/ChangesReport.h"

#include <algorithm>

#include "cli/output/Json.h"
#include "cli/output/ShownValues.h"
#include "cli/platform/PortCheck.h"
#include "cli/text/Printable.h"

namespace tolvane::cli {
namespace {

// The outcome as the text's column shows it; JSON writes the same with a hyphen.
std::string_view OutcomeWord(ChangeOutcome outcome) {
  // Failed leaves the switch for the final return, so a value outside the enumerators would read
  // as "failed" too.
  switch (outcome) {
    case ChangeOutcome::Changed:
      return "changed";
    case ChangeOutcome::Unchanged:
      return "unchanged";
    case ChangeOutcome::Unconfirmed:
      return "unconfirmed";
    case ChangeOutcome::NotSent:
      return "not sent";
    case ChangeOutcome::Failed:
      break;
  }
  return "failed";
}

// Of the outcome words only "not sent" holds a space, so it becomes "not-sent" and the others pass
// through as they are.
std::string Hyphenated(std::string_view words) {
  std::string text(words);
  std::replace(text.begin(), text.end(), ' ', '-');
  return text;
}

std::string ChangeLine(const ChangeReport& change, bool withKey) {
  const auto shown = [&](const std::string& value) {
    return ShownOrUnknown(change.key, value, withKey);
  };
  // With values shown as they are, a failed setting that was 5, was to be 9 and still reads 5
  // gives "5 -> 9: read back 5". An unchanged one shows its single value with no arrow.
  std::string text = change.outcome == ChangeOutcome::Unchanged
                         ? shown(change.wanted)
                         : shown(change.before) + " -> " + shown(change.wanted);
  if (change.outcome == ChangeOutcome::Failed) text += ": read back " + shown(change.after);
  // The text drops the detail of a changed setting, while ChangeJson writes one whatever the
  // outcome.
  if (change.outcome != ChangeOutcome::Changed && !change.detail.empty()) {
    text += " (" + change.detail + ")";
  }
  // The detail may quote the module's answer.
  return Padded(change.key, 10) + " " + Padded(OutcomeWord(change.outcome), 9) + " " +
         Printable(text);
}

nlohmann::ordered_json ChangeJson(const ChangeReport& change, bool withKey) {
  nlohmann::ordered_json row = {{"setting", change.key},
                                {"outcome", Hyphenated(OutcomeWord(change.outcome))},
                                {"before", ShownOrNull(change.key, change.before, withKey)},
                                {"wanted", ShownOrNull(change.key, change.wanted, withKey)},
                                {"after", ShownOrNull(change.key, change.after, withKey)}};
  // Without a detail the key is left out, not written as an empty string.
  if (!change.detail.empty()) row["detail"] = change.detail;
  return row;
}

std::string_view ResultWord(WriteStatus status) {
  switch (status) {
    case WriteStatus::Done:
      return "done";
    case WriteStatus::NothingChanged:
      return "nothing-changed";
    case WriteStatus::Partial:
      return "partial";
    case WriteStatus::Stopped:
      return "stopped";
    case WriteStatus::NoAnswer:
      return "no-answer";
    // ChangesReport returns on PortError before it asks for this word, so "invalid-value" stands
    // for InvalidValue alone.
    case WriteStatus::InvalidValue:
    case WriteStatus::PortError:
      break;
  }
  return "invalid-value";
}

// What went wrong beyond the rows, ahead of the verdict.
std::string Explained(const WriteResult& result, std::string_view verdict) {
  return result.error.empty() ? std::string(verdict) : result.error + "; " + std::string(verdict);
}

// A lost link replaces the Failed or Partial verdict but leaves the exit status as the write's
// status sets it. Done returns without touching the report, which keeps its initial verdict and
// status.
void JudgeReport(Report& report, const WriteResult& result) {
  const Verdict failed = result.lost ? Verdict::Lost : Verdict::Failed;
  switch (result.status) {
    case WriteStatus::Done:
      return;
    case WriteStatus::NothingChanged:
      report.Fail(failed, kExitModule, Explained(result, "nothing was changed"));
      return;
    case WriteStatus::Partial:
      report.Fail(result.lost ? Verdict::Lost : Verdict::Partial, kExitPartial,
                  Explained(result, "applied in part: not every setting is in force"));
      return;
    case WriteStatus::Stopped:
      report.Stop();
      return;
    case WriteStatus::NoAnswer:
      report.Fail(failed, kExitModule, result.error);
      return;
    case WriteStatus::InvalidValue:
    case WriteStatus::PortError:
      break;
  }
  report.Fail(Verdict::Error, kExitUsage, result.error + "; nothing was changed");
}

}  // namespace

Report ChangesReport(std::string_view command, const PortId& port, int baud, const WriteResult& result,
                     bool withKey) {
  Report report{.command = std::string(command), .port = port, .baud = baud};
  // This check has to stay ahead of the document: neither ResultWord nor JudgeReport has a case of
  // its own for a port error.
  if (result.status == WriteStatus::PortError) {
    report.Fail(Verdict::Error, kExitUsage, OpenFailure(result.opened, port, baud));
    return report;
  }
  report.document = JsonDocument(command, port, baud, ResultWord(result.status));
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  for (const ChangeReport& change : result.changes) {
    report.lines.push_back(ChangeLine(change, withKey));
    rows.push_back(ChangeJson(change, withKey));
  }
  report.document["changes"] = rows;
  // These fields come from the read made before the write. When the link was lost they are left
  // out, and the verdict tells of the loss instead.
  if (result.status == WriteStatus::NoAnswer && !result.lost) {
    report.document["answered"] = false;
    report.document["booting"] = result.before.end == ReadEnd::Booting;
    report.document["failure"] = result.before.failure;
  }
  JudgeReport(report, result);
  return report;
}

}  // namespace tolvane::cli
