/*
 * Judges a whole Read from both ends: the text it adds to the dialog's log and the commands the
 * simulated module hears. ReadLog() and ReadAllCommands() supply the expected values, and
 * CompleteReadWorks() presses Read, waits for the worker to rest and compares. It notes the log
 * and the command count before the press, so it can be used again on a dialog that has already
 * done a Read.
 */
#include "ExchangeChecks.h"

#include "ContextReaders.h"
#include "UiTestSupport.h"
#include "model/LinkContext.h"
#include "ui/CAssistantDlg.h"

namespace tolvane::testing {

// Compared byte for byte, including the extra blank line after the version line; each flag swaps
// exactly one line.
std::string ReadLog(bool encrypted, bool fixed) {
  return std::string("\r\nGet Version Done!\r\n\r\n"
                     "\r\nGet Power Done!\r\n"
                     "\r\nGet Frequency Done!\r\n"
                     "\r\nGet Baudrate Done!\r\n") +
         (encrypted ? "\r\nGet Encryption Code Done!\r\n" : "\r\nGet Encryption State Done!\r\n") +
         "\r\nGet Bandwidth Done!\r\n" +
         (fixed ? "\r\nGet Fixed Frequency Done!\r\n" : "\r\nGet Hopping Mode Done!\r\n") +
         "\r\nGet Working Mode Done!\r\n";
}

std::string CompleteReadLog() {
  return ReadLog(false, false);
}

std::vector<std::string> ReadAllCommands() {
  return {"+++",     "AT^GVER", "AT^GPWR", "AT^GCHN",  "AT^GBR",
          "AT^GKEY", "AT^GBW",  "AT^GFIX", "AT^GSDMD", "ATE"};
}

bool WorkerAtRest(CAssistantDlg& dialog) {
  const LinkContext::Progress progress = dialog.context().RequestProgress();
  return progress.rxState == RX_IDLE && !progress.readAll;
}

bool CompleteReadWorks(CAssistantDlg& dialog, ModuleSimulator& sim, std::string& problem) {
  const std::string before = LogText(dialog);
  const size_t heardBefore = sim.commandsReceived().size();
  const std::string expected = before + CompleteReadLog();
  Click(dialog, "IDC_READ");
  // Waiting for at least the expected size lets an overlong log end the wait and fail the
  // comparison below, instead of using up all 20 seconds.
  const bool ended = WaitUntil(
      [&] { return LogText(dialog).size() >= expected.size() && WorkerAtRest(dialog); }, 20000);
  const std::vector<std::string> sent = CommandsSince(sim, heardBefore);
  const std::string log = LogText(dialog);
  if (ended && log == expected && sent == ReadAllCommands()) return true;
  // substr() throws when the start lies past the end, so min() covers a log that has become
  // shorter than before.
  problem =
      "Read logged \"" + Printable(log.substr(std::min(before.size(), log.size()))) + "\" and sent";
  for (const std::string& command : sent) problem += " " + command;
  if (!ended) problem += " (did not end)";
  return false;
}

bool ShowsClosedPort(CAssistantDlg& dialog) {
  if (dialog.context().IsPortOpen() || HoldsPort(dialog.context())) return false;
  for (const char* name : {"IDC_OPEN", "IDC_COM_PORT", "IDC_PORT_BAUD", "IDC_REFRESH"}) {
    if (!Child(dialog, name)->isEnabled()) return false;
  }
  for (const char* name : {"IDC_CLOSE", "IDC_READ", "IDC_GET_POWER"}) {
    if (Child(dialog, name)->isEnabled()) return false;
  }
  return true;
}

std::string Printable(const std::string& text) {
  std::string shown;
  for (const char c : text) {
    if (c == '\r') {
      shown += "\\r";
    } else if (c == '\n') {
      shown += "\\n";
    } else {
      shown += c;
    }
  }
  return shown;
}

}  // namespace tolvane::testing
