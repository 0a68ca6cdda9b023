/*
 * Lays out the main dialog as constant data: one row per control, and the starting items of six
 * lists. Rows take their styles from shared constants, so a change to one constant reaches each
 * control that uses it. kMainDialog joins both tables with the window's size, font and styles, and
 * holds them as spans, so they need static storage as well. The order of the rows matters beyond
 * the Tab key, because it also decides which option buttons belong together. Both baud rate lists
 * are filled from the same texts, so an index means the same rate in either.
 */
#include <array>

#include "model/ControlIds.h"
#include "model/ParamTables.h"
#include "res/ResourceIds.h"
#include "res/Resources.h"

namespace tolvane {
namespace {

using K = ControlKind;

// The style sets the main dialog's controls use.
constexpr unsigned kGroupBoxStyle = 0;
// The group style on labels is what keeps the option button pairs apart. "Fixed Freq:" stands
// between the encryption and hopping pairs, and "Mode:" between the hopping and working-mode
// pairs. If one of these labels were moved away or lost the style, two pairs would share a group,
// and a click in one would uncheck the other.
constexpr unsigned kLabelStyle = kGroup;
// With no typed text possible, a choice can be handled as an index into the list's items. Item
// order therefore matters: BandwidthWireCode, for one, picks its code by position.
constexpr unsigned kListStyle = kPickOnly | kVScroll | kTabStop;
// Buttons carry no group style, so placing one between two option buttons would not split their
// pair.
constexpr unsigned kButtonStyle = kFlat | kTabStop;
// Option buttons must not carry kGroup themselves: each would then start its own group, and
// checking one would leave its partner checked.
constexpr unsigned kOptionStyle = kAutoOption;
// kAutoHScroll is absent, so long log lines wrap instead of running out of view. kDigitsOnly
// limits what the user types, not what the program writes, so log lines can still contain letters.
constexpr unsigned kLogStyle =
    kBorder | kMultiLine | kAutoVScroll | kVScroll | kWantReturn | kDigitsOnly | kTabStop;
// A single line; kAutoHScroll lets the text scroll when a code is wider than the 45 units of its
// field.
constexpr unsigned kCodeStyle = kBorder | kAutoHScroll | kTabStop;

// Template order is tab order.
constexpr auto kMainControls = std::to_array<ControlTemplate>({
    {IDC_STATIC, "", K::GroupBox, "", {1, 172, 333, 23}, kGroupBoxStyle},
    {IDC_STATIC, "", K::Label, "Com Port:", {5, 180, 39, 8}, kLabelStyle},
    {IDC_COM_PORT, "IDC_COM_PORT", K::DropDownList, "", {45, 178, 57, 90}, kListStyle},
    {IDC_OPEN, "IDC_OPEN", K::PushButton, "Open", {245, 178, 39, 13}, kButtonStyle},
    {IDC_CLOSE, "IDC_CLOSE", K::PushButton, "Close", {287, 178, 39, 13}, kButtonStyle},
    {IDC_PARAM_GROUP, "IDC_PARAM_GROUP", K::GroupBox, "", {1, 211, 333, 116}, kGroupBoxStyle},
    {1025, "", K::Label, "Com Baudrate:", {170, 237, 53, 8}, kLabelStyle},
    {IDC_POWER, "IDC_POWER", K::DropDownList, "", {53, 235, 52, 130}, kListStyle},
    {IDC_LOG, "IDC_LOG", K::Edit, "", {0, 0, 334, 176}, kLogStyle},
    {1030, "", K::Label, "Power Level:", {3, 237, 49, 8}, kLabelStyle},
    {1032, "", K::Label, "Frequency:", {10, 221, 41, 8}, kLabelStyle},
    {IDC_UART_BAUD, "IDC_UART_BAUD", K::DropDownList, "", {224, 236, 52, 130}, kListStyle},
    {IDC_READ, "IDC_READ", K::PushButton, "Read", {102, 197, 64, 14}, kButtonStyle},
    {IDC_SET_POWER, "IDC_SET_POWER", K::PushButton, "Set", {107, 234, 25, 14}, kButtonStyle},
    {IDC_SET_BAND, "IDC_SET_BAND", K::PushButton, "Set", {107, 218, 25, 14}, kButtonStyle},
    {IDC_SET_UART_BAUD,
     "IDC_SET_UART_BAUD",
     K::PushButton,
     "Set",
     {278, 235, 25, 14},
     kButtonStyle},
    {IDC_STATIC, "", K::Label, "Baudrate:", {146, 180, 37, 8}, kLabelStyle},
    {IDC_PORT_BAUD, "IDC_PORT_BAUD", K::DropDownList, "", {183, 178, 57, 90}, kListStyle},
    {IDC_BAND, "IDC_BAND", K::DropDownList, "", {53, 220, 52, 130}, kListStyle},
    {IDC_GET_POWER, "IDC_GET_POWER", K::PushButton, "Get", {134, 234, 25, 14}, kButtonStyle},
    {IDC_GET_BAND, "IDC_GET_BAND", K::PushButton, "Get", {134, 218, 25, 14}, kButtonStyle},
    {IDC_GET_UART_BAUD,
     "IDC_GET_UART_BAUD",
     K::PushButton,
     "Get",
     {305, 235, 25, 14},
     kButtonStyle},
    {1031, "", K::Label, "Code:", {149, 289, 19, 10}, kLabelStyle},
    {IDC_SET_CODE, "IDC_SET_CODE", K::PushButton, "Set", {145, 303, 25, 14}, kButtonStyle},
    {IDC_GET_CODE, "IDC_GET_CODE", K::PushButton, "Get", {179, 303, 25, 14}, kButtonStyle},
    {IDC_CODE, "IDC_CODE", K::Edit, "", {171, 286, 45, 14}, kCodeStyle},
    {IDC_STATIC, "", K::Label, "Read Current Parameter:", {5, 199, 93, 8}, kLabelStyle},
    {IDC_REFRESH, "IDC_REFRESH", K::PushButton, "Refresh", {103, 178, 34, 13}, kButtonStyle},
    {1038, "", K::Label, "Bandwidth:", {182, 222, 40, 11}, kLabelStyle},
    {IDC_BANDWIDTH, "IDC_BANDWIDTH", K::DropDownList, "", {224, 220, 52, 130}, kListStyle},
    {IDC_SET_BANDWIDTH,
     "IDC_SET_BANDWIDTH",
     K::PushButton,
     "Set",
     {278, 219, 25, 14},
     kButtonStyle},
    {IDC_GET_BANDWIDTH,
     "IDC_GET_BANDWIDTH",
     K::PushButton,
     "Get",
     {305, 219, 25, 14},
     kButtonStyle},
    {IDC_STATIC, "", K::GroupBox, "Encryption", {127, 256, 94, 66}, kGroupBoxStyle},
    {IDC_ENC_DISABLE,
     "IDC_ENC_DISABLE",
     K::OptionButton,
     "Disable",
     {133, 267, 44, 10},
     kOptionStyle},
    {IDC_ENC_ENABLE, "IDC_ENC_ENABLE", K::OptionButton, "Enable", {133, 277, 37, 10}, kOptionStyle},
    {1040, "", K::Label, "Fixed Freq:", {11, 288, 44, 10}, kLabelStyle},
    {IDC_SET_HOPPING, "IDC_SET_HOPPING", K::PushButton, "Set", {33, 303, 25, 14}, kButtonStyle},
    {IDC_GET_HOPPING, "IDC_GET_HOPPING", K::PushButton, "Get", {67, 303, 25, 14}, kButtonStyle},
    {IDC_STATIC, "", K::GroupBox, "Hopping Mode", {4, 256, 118, 66}, kGroupBoxStyle},
    {IDC_HOPPING, "IDC_HOPPING", K::OptionButton, "Hopping", {10, 267, 44, 10}, kOptionStyle},
    {IDC_FIXED, "IDC_FIXED", K::OptionButton, "Fixed", {10, 277, 36, 10}, kOptionStyle},
    {IDC_FIXED_FREQ, "IDC_FIXED_FREQ", K::DropDownList, "", {55, 286, 49, 130}, kListStyle},
    {IDC_MODE_LABEL, "IDC_MODE_LABEL", K::Label, "Mode:", {247, 289, 19, 10}, kLabelStyle},
    {IDC_SET_MODE, "IDC_SET_MODE", K::PushButton, "Set", {249, 303, 25, 14}, kButtonStyle},
    {IDC_GET_MODE, "IDC_GET_MODE", K::PushButton, "Get", {283, 303, 25, 14}, kButtonStyle},
    {IDC_WORK_MODE_GROUP,
     "IDC_WORK_MODE_GROUP",
     K::GroupBox,
     "Working Mode",
     {226, 256, 106, 66},
     kGroupBoxStyle},
    {IDC_P2P, "IDC_P2P", K::OptionButton, "Point To Point", {232, 267, 72, 10}, kOptionStyle},
    {IDC_REPEATER,
     "IDC_REPEATER",
     K::OptionButton,
     "Repeater Mode",
     {232, 277, 68, 10},
     kOptionStyle},
    {IDC_MODE, "IDC_MODE", K::DropDownList, "", {268, 287, 59, 130}, kListStyle},
    {IDC_CLEAR, "IDC_CLEAR", K::PushButton, "Clear Window", {262, 197, 64, 14}, kButtonStyle},
    {1034, "", K::Label, "MHz", {106, 290, 12, 10}, kLabelStyle},
});

// The lists the template fills, in the order it fills them.
constexpr auto kLists = std::to_array<ListInit>({
    {IDC_POWER, kPowerTexts},
    {IDC_UART_BAUD, kBaudTexts},
    {IDC_PORT_BAUD, kBaudTexts},
    {IDC_BAND, kBandTexts},
    {IDC_BANDWIDTH, kBandwidthTexts},
    {IDC_MODE, kWorkModeTexts},
});

// The size must cover the rows above. The parameter box starts at y 211 and is 116 high, so it
// ends at 327, exactly the height given here; it starts at x 1 and is 333 wide, which ends at 334,
// one unit inside the width of 335. A control placed below that box needs a greater height.
constexpr DialogTemplate kMainDialog{
    IDD_ASSISTANT_DIALOG,
    "Tolvane Assistant (V1.2)",
    335,
    327,
    9,
    "\xe5\xae\x8b\xe4\xbd\x93",  // the Song typeface's Chinese name
    kDlgVisible | kDlgPopup | kDlgModalFrame | kDlgCaption | kDlgSystemMenu | kDlgMinimizeBox |
        kDlgSetForeground | kDlgAppWindow | kDlgClientEdge,
    kResourceLanguage,
    kMainControls,
    kLists,
};

}  // namespace

// The reference is to a constant with static storage, so a caller may keep it and has nothing to
// release.
const DialogTemplate& MainDialogTemplate() {
  return kMainDialog;
}

}  // namespace tolvane
