#pragma once

#include "model/ControlIds.h"
#include "protocol/DialogOps.h"

// The dialog's pairs of option buttons. In each pair, checking `on` enables the control that
// depends on it and checking `off` disables it; the toolkit unchecks the partner of a clicked
// button, but a control operation sets one button only (DialogOps::SetCheck), so whatever sets
// a pair in code sets both buttons.
namespace tolvane {

struct OptionPair {
  ControlId off;
  ControlId on;
  ControlId dependent;  // enabled only while `on` is checked
};

// Encryption off or on; the code field.
inline constexpr OptionPair kEncryptionPair{IDC_ENC_DISABLE, IDC_ENC_ENABLE, IDC_CODE};
// Frequency hopping or one fixed channel; the channel list.
inline constexpr OptionPair kChannelPair{IDC_HOPPING, IDC_FIXED, IDC_FIXED_FREQ};
// Point to point or repeater; the repeater's sub-mode list.
inline constexpr OptionPair kWorkModePair{IDC_P2P, IDC_REPEATER, IDC_MODE};
inline constexpr OptionPair kOptionPairs[]{kEncryptionPair, kChannelPair, kWorkModePair};

// Which button of a pair is checked; Neither when the module gave the pair no meaning.
enum class PairChoice { Neither, Off, On };

// Sets both buttons of `pair` for `choice`, `off` first, as a click leaves them. The dependent
// control stays as it is.
void CheckPair(DialogOps& dialog, const OptionPair& pair, PairChoice choice);

// Enables the dependent control of `pair` for `choice`: only On enables it.
void EnableDependent(DialogOps& dialog, const OptionPair& pair, PairChoice choice);

// Both: the buttons, then the dependent control.
void ApplyPair(DialogOps& dialog, const OptionPair& pair, PairChoice choice);

}  // namespace tolvane
