#pragma once

#include <optional>
#include <string>

#include "cli/session/LinkSession.h"
#include "cli/words/SettingWords.h"
#include "protocol/OptionPairs.h"

namespace tolvane::cli {

// What the module said to a set.
enum class SetReply {
  NotSent,       // nothing went out: the value, the unit or a stop signal stopped it first
  Acknowledged,  // the set's success line
  Refused,       // an answer, but not the success line
  Silent,        // nothing came back (the module was silent, or the line was lost)
};

// One press of a Set button: what the module said, what the request logged (or why no
// request went out), and the run it made.
struct SetAttempt {
  SetReply reply = SetReply::NotSent;
  std::string detail;
  RunResult run;
};

// A setting's controls on the headless dialog: chooses the value as a user would and presses
// the setting's Set button.
class SetterPanel {
 public:
  explicit SetterPanel(LinkSession& session);

  SetAttempt Apply(const SettingChoice& choice);

 private:
  // Chooses the value in the setting's controls; what stopped it, or nothing.
  std::optional<std::string> Choose(const SettingChoice& choice);
  std::optional<std::string> ChooseChannel(const SettingRow& row, const std::string& value);
  std::optional<std::string> ChooseMode(const SettingRow& row, const std::string& value);
  // A click on one option button of `pair`: the button checks itself and unchecks its
  // partner, then its handler runs.
  void Click(const OptionPair& pair, PairChoice choice);
  std::optional<std::string> Select(int list, int setButton, std::string_view text);

  LinkSession& session_;
  HeadlessDialog& dialog_;
  ParamRequests& requests_;
};

}  // namespace tolvane::cli
