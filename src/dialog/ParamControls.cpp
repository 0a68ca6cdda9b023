/*
 * Applies one enabled state to a fixed group of controls through DialogOps, and on switching off
 * extends it to a second, smaller group.
 */
#include "dialog/ParamControls.h"

#include <array>

#include "model/ControlIds.h"
#include "protocol/DialogOps.h"

namespace tolvane {
namespace {

// The array takes its size from this list, so a control added here is switched both ways with no
// count to update.
constexpr std::array kParamGroup{
    IDC_READ,          IDC_SET_POWER,     IDC_SET_BAND,    IDC_SET_UART_BAUD, IDC_GET_POWER,
    IDC_GET_BAND,      IDC_GET_UART_BAUD, IDC_SET_CODE,    IDC_GET_CODE,      IDC_SET_BANDWIDTH,
    IDC_GET_BANDWIDTH, IDC_SET_HOPPING,   IDC_GET_HOPPING, IDC_SET_MODE,      IDC_GET_MODE,
    IDC_BANDWIDTH,     IDC_HOPPING,       IDC_FIXED,       IDC_ENC_DISABLE,   IDC_ENC_ENABLE,
    IDC_P2P,           IDC_REPEATER,      IDC_POWER,       IDC_UART_BAUD,     IDC_BAND,
};

constexpr std::array kEnabledByOptionsOrAnswers{IDC_CODE, IDC_MODE, IDC_FIXED_FREQ};

}  // namespace

void EnableParamControls(DialogOps& dialog, bool on) {
  for (const ControlId id : kParamGroup) dialog.EnableWindow(id, on);
  // Leaves the second group in its present state, so a control that was disabled stays so.
  if (on) return;
  for (const ControlId id : kEnabledByOptionsOrAnswers) dialog.EnableWindow(id, false);
}

}  // namespace tolvane
