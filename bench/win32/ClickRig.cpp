/*
 * Drives the dialog through its harness as a user would and times the answer to a click in the log
 * window. Open comes first; then each round may shift its click within the poll period before
 * ClickAndWatch.
 */
#include "ClickRig.h"

#include <algorithm>

#include "model/ControlIds.h"
#include "model/ParamTables.h"
#include "protocol/LinkWorker.h"

namespace tolvane::bench::win32 {

ClickRig::ClickRig() : watch_(dialog_.dialog(), IDC_LOG, dialog_.context()) {}

bool ClickRig::Open(int com, int baud) {
  const auto rate = std::find(kBaudRates.begin(), kBaudRates.end(), baud);
  if (rate == kBaudRates.end() || !dialog_.SelectPort(com)) return false;
  // The position in kBaudRates serves as the index in the dialog's list.
  dialog_.Select(IDC_PORT_BAUD, static_cast<int>(rate - kBaudRates.begin()));
  dialog_.Click(IDC_OPEN);
  return dialog_.context().IsPortOpen();
}

void ClickRig::Select(int list, int index) {
  dialog_.Select(list, index);
}

void ClickRig::WaitNextPhase(int phases) {
  const double step = static_cast<double>(kPollPeriod.count()) / phases;
  const int phase = clicks_++ % phases;
  // Waits to the middle of a step: four phases of a 100 ms period give 12, 37, 62 and 87 ms, then
  // start over.
  Sleep(static_cast<DWORD>((phase + 0.5) * step));
}

LogWatch::Marks ClickRig::ClickAndWatch(int button, const wchar_t* line, bool untilIdle,
                                        std::chrono::milliseconds limit) {
  dialog_.Click(IDC_CLEAR);  // each click's line is looked for in a log of its own
  // Armed before the click, so that a quick answer is not missed.
  watch_.Arm(line, untilIdle);
  dialog_.Click(button);
  return watch_.Wait(limit);
}

std::string ClickRig::LogText() {
  return dialog_.Text(IDC_LOG);
}

}  // namespace tolvane::bench::win32
