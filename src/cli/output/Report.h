#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/output/ExitStatus.h"
#include "cli/words/PortId.h"

namespace tolvane::cli {

// How a command's run on one port ended, as the summary of several ports names it.
enum class Verdict {
  Ok,
  Failed,   // the module did not answer, refused, or could not be read whole
  Differs,  // verify: the module was read and is not like the profile
  Partial,  // something is, or may be, in force, but not everything
  Error,    // a usage, file or port error
  Lost,     // the port was lost on the way
  Skipped,  // --port all: the port could not be used
  Stopped,  // a stop signal came
};

// "ok", "failed", "differs", "partial", "error", "lost", "skipped", "stopped".
std::string_view VerdictWord(Verdict verdict);

// What a command did, as values: its exit status and verdict, its text for a person, its JSON
// document for a program, why it failed and its notes. The command builds it whole; one
// printer writes it (Printer.h), and a run on several ports sums up from these values.
struct Report {
  std::string command{};  // "read"
  PortId port{};         // the port it is about; empty for none
  int baud = 0;           // the rate the port was opened at; 0 when none
  int status = kExitOk;
  Verdict verdict = Verdict::Ok;
  // A line about the port without its name: printed after it ("com5 matches the profile", or
  // as a label: "com5: apply would change 1 of 6 settings"); empty when there is none.
  std::string headline{};
  bool headlineAsLabel = false;
  std::vector<std::string> lines{};   // the rest of the text, one line each, without line ends
  nlohmann::ordered_json document{};  // null: none (the command stopped before a module)
  std::string error{};                // one line; empty when nothing failed
  std::vector<std::string> notes{};   // one line each; they change no status

  // Says why the command failed: sets the status, the verdict and the error.
  void Fail(Verdict why, int exitStatus, std::string message);
  // A stop signal came: the status and error say which; a document gets result "stopped".
  void Stop();
};

// `text` followed by spaces up to `width` characters, for the columns of a report.
std::string Padded(std::string_view text, size_t width);

// "1 setting", "7 settings".
std::string Counted(size_t count, std::string_view noun);

}  // namespace tolvane::cli
