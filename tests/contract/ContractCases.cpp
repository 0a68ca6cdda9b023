// The table of the contract. Each case starts from a fresh main dialog.
#include "ContractCase.h"
#include "model/ControlIds.h"

namespace tolvane::contract {
namespace {

using enum Op;

// Gives the optional `items` a value: `.items = {}` would leave it unset and the list unjudged,
// while kNoItems demands a list without items.
const Items kNoItems{};
// The bandwidth list holds these from the start, so cases use it without inserting first: index 1
// is "5M", 2 is "10M", 3 is "20M" and 4 lies past the end.
const Items kBandwidths{"3M", "5M", "10M", "20M"};
// Wanted of both baud rate lists. Items are compared as texts and in order, so the same rates in
// another order would fail.
const Items kBaudRateItems{"9600", "14400", "19200", "38400", "56000", "57600", "115200", "128000"};
const Items kChannels800{"808", "813", "818", "823"};
// A fixed-frequency list for the select-by-text cases: two items share the prefix "24" and
// one holds letters.
const Items kSearchItems{"2411", "2431", "2451", "2471", "2441AB"};

// Builds one Insert per item, each at the index just past those before it: kChannels800 becomes
// "808" at 0, "813" at 1, "818" at 2 and "823" at 3. The list must be empty when the steps run;
// with items already in it, the first Insert at 0 would go in front of them. No items give no
// steps.
std::vector<Step> Fill(int id, const Items& items) {
  std::vector<Step> steps;
  int index = 0;
  for (std::string_view item : items) {
    // `text` views the characters and does not copy them. A temporary such as Items{"811", "821"}
    // may be passed because its views point at string literals, which last as long as the program;
    // views of a shorter-lived std::string would dangle when the step runs.
    steps.push_back({.op = Insert, .id = id, .index = index++, .text = item});
  }
  return steps;
}

// Joins two sequences, `first` before `more`. Calls nest: the refilling case gets four inserts, a
// selection and a reset, then two inserts, eight steps in all.
std::vector<Step> Then(std::vector<Step> first, const std::vector<Step>& more) {
  // `first` is this function's own copy, so the caller's vector stays as it was. SelectByTextCases
  // passes the same `filled` again and again and needs it to hold just the five inserts each time.
  first.insert(first.end(), more.begin(), more.end());
  return first;
}

// Lists fill, empty and select only as the operations say: a list never picks an item by
// itself (the user would see a channel nobody chose, and Set would send it).
std::vector<ContractCase> ListCases() {
  // `.text = ""` and `.selection = -1` are judged, unlike a field left out: they demand an empty
  // text and no selection. An insert may move the index of the selected item but not the choice:
  // with "5M" at 1, inserting at 0 makes it 2, inserting at 3 leaves it 1. Insert takes -1 for the
  // end, but with one item in the list both 2 and -2 add nothing. The cases that clear a selection
  // first select a real item, since a fresh list would show -1 even if the call did nothing.
  return {
      {.name = "TemplateListsStartWithTheirItemsAndNoSelection",
       .steps = {},
       .expect = {{.id = IDC_POWER, .items = Items{"Low", "Middle", "High"}, .selection = -1},
                  {.id = IDC_BAND, .items = Items{"800MHz", "1.4GHz", "2.4GHz"}, .selection = -1},
                  {.id = IDC_BANDWIDTH, .items = kBandwidths, .selection = -1, .text = ""},
                  {.id = IDC_MODE, .items = Items{"Tx", "Repeater"}, .selection = -1},
                  {.id = IDC_UART_BAUD, .items = kBaudRateItems, .selection = -1},
                  {.id = IDC_PORT_BAUD, .items = kBaudRateItems, .selection = -1},
                  {.id = IDC_FIXED_FREQ, .items = kNoItems, .selection = -1, .text = ""}}},
      {.name = "InsertIntoAnEmptyListSelectsNothing",
       .steps = {{.op = Insert, .id = IDC_FIXED_FREQ, .index = 0, .text = "808"}},
       .expect = {{.id = IDC_FIXED_FREQ, .items = Items{"808"}, .selection = -1, .text = ""}}},
      {.name = "FillingAnEmptyListItemByItemSelectsNothing",
       .steps = Fill(IDC_FIXED_FREQ, kChannels800),
       .expect = {{.id = IDC_FIXED_FREQ, .items = kChannels800, .selection = -1, .text = ""}}},
      {.name = "RefillingAListThatHadASelectionSelectsNothing",
       .steps = Then(Then(Fill(IDC_FIXED_FREQ, kChannels800),
                          {{.op = SelectIndex, .id = IDC_FIXED_FREQ, .index = 1},
                           {.op = Reset, .id = IDC_FIXED_FREQ}}),
                     Fill(IDC_FIXED_FREQ, Items{"811", "821"})),
       .expect = {{.id = IDC_FIXED_FREQ, .items = Items{"811", "821"}, .selection = -1,
                   .text = ""}}},
      {.name = "InsertBeforeTheSelectionKeepsTheSelectedItem",
       .steps = {{.op = SelectIndex, .id = IDC_BANDWIDTH, .index = 1},
                 {.op = Insert, .id = IDC_BANDWIDTH, .index = 0, .text = "1M"}},
       .expect = {{.id = IDC_BANDWIDTH, .items = Items{"1M", "3M", "5M", "10M", "20M"},
                   .selection = 2, .text = "5M"}}},
      {.name = "InsertAfterTheSelectionKeepsTheSelectedItem",
       .steps = {{.op = SelectIndex, .id = IDC_BANDWIDTH, .index = 1},
                 {.op = Insert, .id = IDC_BANDWIDTH, .index = 3, .text = "15M"}},
       .expect = {{.id = IDC_BANDWIDTH, .items = Items{"3M", "5M", "10M", "15M", "20M"},
                   .selection = 1, .text = "5M"}}},
      {.name = "InsertAtMinusOneAppends",
       .steps = {{.op = Insert, .id = IDC_FIXED_FREQ, .index = -1, .text = "808"},
                 {.op = Insert, .id = IDC_FIXED_FREQ, .index = -1, .text = "813"}},
       .expect = {{.id = IDC_FIXED_FREQ, .items = Items{"808", "813"}, .selection = -1}}},
      {.name = "InsertPastTheEndInsertsNothing",
       .steps = {{.op = Insert, .id = IDC_FIXED_FREQ, .index = 0, .text = "808"},
                 {.op = Insert, .id = IDC_FIXED_FREQ, .index = 2, .text = "818"},
                 {.op = Insert, .id = IDC_FIXED_FREQ, .index = -2, .text = "823"}},
       .expect = {{.id = IDC_FIXED_FREQ, .items = Items{"808"}, .selection = -1}}},
      {.name = "ResetEmptiesTheListAndDropsTheSelection",
       .steps = {{.op = SelectIndex, .id = IDC_BANDWIDTH, .index = 2},
                 {.op = Reset, .id = IDC_BANDWIDTH}},
       .expect = {{.id = IDC_BANDWIDTH, .items = kNoItems, .selection = -1, .text = ""}}},
      {.name = "SelectIndexInsideTheListSelectsThatItem",
       .steps = {{.op = SelectIndex, .id = IDC_BANDWIDTH, .index = 2}},
       .expect = {{.id = IDC_BANDWIDTH, .items = kBandwidths, .selection = 2, .text = "10M"}}},
      // The bandwidth answer selects index 4, an item that does not exist, to show nothing.
      {.name = "SelectIndexPastTheEndLeavesNoSelection",
       .steps = {{.op = SelectIndex, .id = IDC_BANDWIDTH, .index = 2},
                 {.op = SelectIndex, .id = IDC_BANDWIDTH, .index = 4}},
       .expect = {{.id = IDC_BANDWIDTH, .items = kBandwidths, .selection = -1, .text = ""}}},
      {.name = "SelectMinusOneClearsTheSelection",
       .steps = {{.op = SelectIndex, .id = IDC_BANDWIDTH, .index = 3},
                 {.op = SelectIndex, .id = IDC_BANDWIDTH, .index = -1}},
       .expect = {{.id = IDC_BANDWIDTH, .items = kBandwidths, .selection = -1, .text = ""}}},
      {.name = "SelectBelowMinusOneLeavesNoSelection",
       .steps = {{.op = SelectIndex, .id = IDC_BANDWIDTH, .index = 3},
                 {.op = SelectIndex, .id = IDC_BANDWIDTH, .index = -7}},
       .expect = {{.id = IDC_BANDWIDTH, .selection = -1, .text = ""}}},
      {.name = "SelectInAnEmptyListLeavesNoSelection",
       .steps = {{.op = SelectIndex, .id = IDC_FIXED_FREQ, .index = 0}},
       .expect = {{.id = IDC_FIXED_FREQ, .items = kNoItems, .selection = -1, .text = ""}}},
      // A pick-only list shows only its items: a text set on it changes nothing.
      {.name = "PickOnlyListTakesNoText",
       .steps = {{.op = SelectIndex, .id = IDC_BANDWIDTH, .index = 2},
                 {.op = SetText, .id = IDC_BANDWIDTH, .text = "junk"},
                 {.op = SetText, .id = IDC_POWER, .text = "High"}},
       .expect = {{.id = IDC_BANDWIDTH, .items = kBandwidths, .selection = 2, .text = "10M"},
                  {.id = IDC_POWER, .selection = -1, .text = ""}}},
      // A disabled list keeps its items and its selection (Hopping disables the fixed list)
      // and still takes a selection (a band answer on the compact model, whose band list is
      // off).
      {.name = "DisablingAListKeepsItsItemsAndSelection",
       .steps = Then(Fill(IDC_FIXED_FREQ, kChannels800),
                     {{.op = SelectIndex, .id = IDC_FIXED_FREQ, .index = 1},
                      {.op = Disable, .id = IDC_FIXED_FREQ}}),
       .expect = {{.id = IDC_FIXED_FREQ, .items = kChannels800, .selection = 1, .text = "813",
                   .enabled = false}}},
      {.name = "DisabledListStillTakesASelection",
       .steps = {{.op = Disable, .id = IDC_BAND},
                 {.op = SelectIndex, .id = IDC_BAND, .index = 1}},
       .expect = {{.id = IDC_BAND, .selection = 1, .text = "1.4GHz", .enabled = false}}},
  };
}

// The binding's push selects this way; a text that names no item leaves the list as it was.
std::vector<ContractCase> SelectByTextCases() {
  // Five inserts at 0 to 4. The wanted indices below count from this order: "2451" is 2 and
  // "2441AB" is 4.
  const std::vector<Step> filled = Fill(IDC_FIXED_FREQ, kSearchItems);
  // Fills the list, then selects `index`. With a selection in place, a case can tell a list left
  // as it was from one that was cleared: after a failed search from index 1, "2431" must still be
  // selected.
  const auto selectFirst = [&](int index) {
    return Then(filled, {{.op = SelectIndex, .id = IDC_FIXED_FREQ, .index = index}});
  };
  // `returns` is compared as its step runs, `selection` and `text` after the last step, so a call
  // that reports one item and selects another fails. An item matches when it begins with the
  // searched text. "24" must give 0 although the selected "2471" at 3 matches too, so the search
  // runs from the top of the list. "451" is inside "2451" but not at its start, and "24511" is
  // longer than that item, so both give -1. The empty text begins any item, yet it must give -1 as
  // well.
  return {
      {.name = "SelectByTextFindsTheWholeText",
       .steps = Then(filled, {{.op = SelectText, .id = IDC_FIXED_FREQ, .text = "2451",
                               .returns = 2}}),
       .expect = {{.id = IDC_FIXED_FREQ, .items = kSearchItems, .selection = 2,
                   .text = "2451"}}},
      {.name = "SelectByTextTakesTheFirstItemBeginningWithIt",
       .steps = Then(selectFirst(3),
                     {{.op = SelectText, .id = IDC_FIXED_FREQ, .text = "24", .returns = 0}}),
       .expect = {{.id = IDC_FIXED_FREQ, .selection = 0, .text = "2411"}}},
      {.name = "SelectByTextIgnoresCase",
       .steps = Then(filled, {{.op = SelectText, .id = IDC_FIXED_FREQ, .text = "2441ab",
                               .returns = 4}}),
       .expect = {{.id = IDC_FIXED_FREQ, .selection = 4, .text = "2441AB"}}},
      {.name = "SelectByTextIgnoresCaseInTheBandwidthList",
       .steps = {{.op = SelectText, .id = IDC_BANDWIDTH, .text = "10m", .returns = 2}},
       .expect = {{.id = IDC_BANDWIDTH, .selection = 2, .text = "10M"}}},
      {.name = "SelectByTextMatchesBeginningsOnly",
       .steps = Then(selectFirst(1),
                     {{.op = SelectText, .id = IDC_FIXED_FREQ, .text = "451", .returns = -1}}),
       .expect = {{.id = IDC_FIXED_FREQ, .selection = 1, .text = "2431"}}},
      {.name = "SelectByTextWithoutAMatchChangesNothing",
       .steps = Then(selectFirst(1),
                     {{.op = SelectText, .id = IDC_FIXED_FREQ, .text = "811", .returns = -1},
                      {.op = SelectText, .id = IDC_FIXED_FREQ, .text = "24511", .returns = -1}}),
       .expect = {{.id = IDC_FIXED_FREQ, .items = kSearchItems, .selection = 1,
                   .text = "2431"}}},
      {.name = "SelectByTextWithoutAMatchLeavesNoSelectionAsItWas",
       .steps = Then(filled,
                     {{.op = SelectText, .id = IDC_FIXED_FREQ, .text = "811", .returns = -1}}),
       .expect = {{.id = IDC_FIXED_FREQ, .selection = -1, .text = ""}}},
      {.name = "SelectByEmptyTextMatchesNothing",
       .steps = Then(selectFirst(3),
                     {{.op = SelectText, .id = IDC_FIXED_FREQ, .text = "", .returns = -1}}),
       .expect = {{.id = IDC_FIXED_FREQ, .selection = 3, .text = "2471"}}},
      {.name = "SelectByTextInAnEmptyListFindsNothing",
       .steps = {{.op = SelectText, .id = IDC_FIXED_FREQ, .text = "808", .returns = -1}},
       .expect = {{.id = IDC_FIXED_FREQ, .items = kNoItems, .selection = -1, .text = ""}}},
  };
}

// Each option button is set on its own: the program may leave a pair with both or neither
// checked (a click is what moves the choice, and clicks are not operations).
std::vector<ContractCase> OptionButtonCases() {
  // The pair cases read both buttons, because the partner is where a wrong implementation shows:
  // after Check on Hopping and then on Fixed, one that clears the partner would report Hopping as
  // false. A button starts unchecked, so each Uncheck follows a Check on the same button; alone it
  // would pass without doing anything.
  return {
      {.name = "CheckingOneButtonOfAPairChecksOnlyIt",
       .steps = {{.op = Check, .id = IDC_HOPPING}},
       .expect = {{.id = IDC_HOPPING, .checked = true}, {.id = IDC_FIXED, .checked = false}}},
      {.name = "CheckingTheUncheckedButtonLeavesItsPartnerChecked",
       .steps = {{.op = Check, .id = IDC_HOPPING}, {.op = Check, .id = IDC_FIXED}},
       .expect = {{.id = IDC_HOPPING, .checked = true}, {.id = IDC_FIXED, .checked = true}}},
      {.name = "UncheckingTheCheckedButtonLeavesThePairWithoutAChoice",
       .steps = {{.op = Check, .id = IDC_ENC_ENABLE}, {.op = Uncheck, .id = IDC_ENC_ENABLE}},
       .expect = {{.id = IDC_ENC_ENABLE, .checked = false},
                  {.id = IDC_ENC_DISABLE, .checked = false}}},
      {.name = "UncheckingBothButtonsOfAPairLeavesNeitherChecked",
       .steps = {{.op = Check, .id = IDC_HOPPING},
                 {.op = Check, .id = IDC_FIXED},
                 {.op = Uncheck, .id = IDC_HOPPING},
                 {.op = Uncheck, .id = IDC_FIXED}},
       .expect = {{.id = IDC_HOPPING, .checked = false}, {.id = IDC_FIXED, .checked = false}}},
      // What an answer does: uncheck one, check the other.
      {.name = "UncheckOneCheckTheOtherMovesTheChoice",
       .steps = {{.op = Check, .id = IDC_ENC_DISABLE},
                 {.op = Uncheck, .id = IDC_ENC_DISABLE},
                 {.op = Check, .id = IDC_ENC_ENABLE}},
       .expect = {{.id = IDC_ENC_DISABLE, .checked = false},
                  {.id = IDC_ENC_ENABLE, .checked = true}}},
      {.name = "OptionPairsAreIndependent",
       .steps = {{.op = Check, .id = IDC_ENC_DISABLE},
                 {.op = Check, .id = IDC_P2P},
                 {.op = Check, .id = IDC_HOPPING},
                 {.op = Uncheck, .id = IDC_HOPPING}},
       .expect = {{.id = IDC_ENC_DISABLE, .checked = true},
                  {.id = IDC_P2P, .checked = true},
                  {.id = IDC_HOPPING, .checked = false}}},
      // The lock-out of the working-mode controls unchecks buttons it disables.
      {.name = "DisabledOptionButtonStillTakesACheck",
       .steps = {{.op = Disable, .id = IDC_P2P},
                 {.op = Check, .id = IDC_P2P},
                 {.op = Disable, .id = IDC_REPEATER},
                 {.op = Check, .id = IDC_REPEATER},
                 {.op = Uncheck, .id = IDC_REPEATER}},
       .expect = {{.id = IDC_P2P, .enabled = false, .checked = true},
                  {.id = IDC_REPEATER, .enabled = false, .checked = false}}},
  };
}

// Setting a check is not a click: the button's handler must not run. Each case sets up the
// state the handler would change and checks that it stays.
std::vector<ContractCase> NoHandlerCases() {
  // The set-up step comes before the Check; after it, it would cover up whatever a handler had
  // changed. The sub-mode list is off for Repeater and on for point-to-point, so an implementation
  // that forces one state on it fails one of the two. Checking Fixed needs no set-up: the list
  // starts empty, and a filled list or a cleared button would each break an expectation.
  return {
      // The Fixed handler would fill the list or, with nothing learnt, warn and uncheck Fixed.
      {.name = "CheckingFixedBuildsNoList",
       .steps = {{.op = Check, .id = IDC_FIXED}},
       .expect = {{.id = IDC_FIXED, .checked = true},
                  {.id = IDC_FIXED_FREQ, .items = kNoItems, .selection = -1}}},
      {.name = "CheckingHoppingLeavesTheFixedListOn",
       .steps = {{.op = Enable, .id = IDC_FIXED_FREQ}, {.op = Check, .id = IDC_HOPPING}},
       .expect = {{.id = IDC_FIXED_FREQ, .enabled = true}}},
      {.name = "CheckingEncryptionOffLeavesTheCodeField",
       .steps = {{.op = Enable, .id = IDC_CODE},
                 {.op = SetText, .id = IDC_CODE, .text = "123456"},
                 {.op = Check, .id = IDC_ENC_DISABLE}},
       .expect = {{.id = IDC_CODE, .text = "123456", .enabled = true}}},
      {.name = "CheckingEncryptionOnLeavesTheCodeFieldOff",
       .steps = {{.op = Disable, .id = IDC_CODE}, {.op = Check, .id = IDC_ENC_ENABLE}},
       .expect = {{.id = IDC_CODE, .enabled = false}}},
      {.name = "CheckingRepeaterLeavesTheSubModeListOff",
       .steps = {{.op = Disable, .id = IDC_MODE}, {.op = Check, .id = IDC_REPEATER}},
       .expect = {{.id = IDC_MODE, .enabled = false}}},
      {.name = "CheckingPointToPointLeavesTheSubModeListOn",
       .steps = {{.op = Enable, .id = IDC_MODE}, {.op = Check, .id = IDC_P2P}},
       .expect = {{.id = IDC_MODE, .enabled = true}}},
  };
}

// EnableWindow must act on the named control alone, whatever its kind, and SetWindowText must
// replace an edit field's whole text even while the field is off.
std::vector<ContractCase> EnableAndTextCases() {
  // The two single-button cases first set the opposite state, so the result does not rest on how
  // the template starts the button. In the same way the controls in the group box are enabled
  // before the box is disabled, or a control that was off from the start would look like one the
  // box had turned off. Two texts are set in a row to tell replacing from appending: "24681" and
  // then "135792" must read "135792".
  return {
      {.name = "DisableThenEnableAButton",
       .steps = {{.op = Disable, .id = IDC_SET_HOPPING}, {.op = Enable, .id = IDC_SET_HOPPING}},
       .expect = {{.id = IDC_SET_HOPPING, .enabled = true}}},
      {.name = "EnableThenDisableAButton",
       .steps = {{.op = Enable, .id = IDC_SET_HOPPING}, {.op = Disable, .id = IDC_SET_HOPPING}},
       .expect = {{.id = IDC_SET_HOPPING, .enabled = false}}},
      {.name = "EnablingOneControlLeavesTheOthers",
       .steps = {{.op = Disable, .id = IDC_SET_MODE},
                 {.op = Disable, .id = IDC_GET_MODE},
                 {.op = Enable, .id = IDC_GET_MODE}},
       .expect = {{.id = IDC_SET_MODE, .enabled = false}, {.id = IDC_GET_MODE, .enabled = true}}},
      {.name = "EnableAndDisableALabelAndAGroupBox",
       .steps = {{.op = Disable, .id = IDC_MODE_LABEL},
                 {.op = Disable, .id = IDC_WORK_MODE_GROUP},
                 {.op = Enable, .id = IDC_WORK_MODE_GROUP}},
       .expect = {{.id = IDC_MODE_LABEL, .enabled = false},
                  {.id = IDC_WORK_MODE_GROUP, .enabled = true}}},
      // A group box only frames the controls drawn inside it: the working-mode lock-out
      // disables the box, and opening a port enables the option buttons in it again.
      {.name = "DisablingAGroupBoxLeavesTheControlsInIt",
       .steps = {{.op = Enable, .id = IDC_P2P},
                 {.op = Enable, .id = IDC_REPEATER},
                 {.op = Enable, .id = IDC_MODE},
                 {.op = Disable, .id = IDC_WORK_MODE_GROUP}},
       .expect = {{.id = IDC_WORK_MODE_GROUP, .enabled = false},
                  {.id = IDC_P2P, .enabled = true},
                  {.id = IDC_REPEATER, .enabled = true},
                  {.id = IDC_MODE, .enabled = true}}},
      {.name = "EditFieldTakesAndGivesItsText",
       .steps = {{.op = SetText, .id = IDC_CODE, .text = "24681"},
                 {.op = SetText, .id = IDC_CODE, .text = "135792"}},
       .expect = {{.id = IDC_CODE, .text = "135792"}}},
      {.name = "EditFieldTakesAnEmptyText",
       .steps = {{.op = SetText, .id = IDC_CODE, .text = "135792"},
                 {.op = SetText, .id = IDC_CODE, .text = ""}},
       .expect = {{.id = IDC_CODE, .text = ""}}},
      // The key answer fills the field while it may still be off.
      {.name = "DisabledEditFieldStillTakesText",
       .steps = {{.op = Disable, .id = IDC_CODE}, {.op = SetText, .id = IDC_CODE, .text = "Invalid"}},
       .expect = {{.id = IDC_CODE, .text = "Invalid", .enabled = false}}},
  };
}

// The keyboard focus stays where the user put it. When an answer disables the control that
// has it, no other control takes the keys: a neighbour taking them would be a push button
// the user never chose (Set baud rate after Set band, Clear Window after Get mode) that
// Enter or Space then presses.
std::vector<ContractCase> FocusCases() {
  // `.focused = 0` is a judged value, meaning that no control takes the keys; a case without
  // `focused` is not asked about focus. A new case with a Focus step must set it, because
  // ContractParams uses it to keep the case from subjects without a focus, whose default Focus
  // fails the test. Neighbours are enabled first so that a focus that wrongly moves on has
  // somewhere to go. Where `expect` is empty, the focus and any `returns` are all that is judged:
  // "5" must find "5M" at 1.
  return {
      {.name = "DisablingTheFocusedButtonGivesTheKeysToNoOtherControl",
       .steps = {{.op = Enable, .id = IDC_SET_BAND},
                 {.op = Enable, .id = IDC_SET_UART_BAUD},
                 {.op = Enable, .id = IDC_GET_POWER},
                 {.op = Focus, .id = IDC_SET_BAND},
                 {.op = Disable, .id = IDC_SET_BAND}},
       .expect = {{.id = IDC_SET_BAND, .enabled = false}},
       .focused = 0},
      {.name = "DisablingTheFocusedListGivesTheKeysToNoOtherControl",
       .steps = {{.op = Enable, .id = IDC_BAND},
                 {.op = Enable, .id = IDC_GET_POWER},
                 {.op = Enable, .id = IDC_GET_BAND},
                 {.op = Focus, .id = IDC_BAND},
                 {.op = Disable, .id = IDC_BAND}},
       .expect = {{.id = IDC_BAND, .enabled = false}},
       .focused = 0},
      {.name = "DisablingAnotherControlLeavesTheFocusWhereItIs",
       .steps = {{.op = Enable, .id = IDC_GET_POWER},
                 {.op = Enable, .id = IDC_SET_BAND},
                 {.op = Focus, .id = IDC_GET_POWER},
                 {.op = Disable, .id = IDC_SET_BAND}},
       .expect = {},
       .focused = IDC_GET_POWER},
      {.name = "OperationsOnOtherControlsLeaveTheFocusWhereItIs",
       .steps = {{.op = Enable, .id = IDC_GET_POWER},
                 {.op = Focus, .id = IDC_GET_POWER},
                 {.op = Enable, .id = IDC_FIXED_FREQ},
                 {.op = Insert, .id = IDC_FIXED_FREQ, .index = 0, .text = "808"},
                 {.op = SelectIndex, .id = IDC_FIXED_FREQ, .index = 0},
                 {.op = Reset, .id = IDC_FIXED_FREQ},
                 {.op = SelectText, .id = IDC_BANDWIDTH, .text = "5", .returns = 1},
                 {.op = Check, .id = IDC_FIXED},
                 {.op = Enable, .id = IDC_CODE},
                 {.op = SetText, .id = IDC_CODE, .text = "123456"}},
       .expect = {},
       .focused = IDC_GET_POWER},
  };
}

// Joins the groups in the order listed, which is also the order in which ContractParams hands out
// the cases.
std::vector<ContractCase> AllCases() {
  std::vector<ContractCase> all;
  // The functions turn into pointers of one type, so a group must take no arguments and return a
  // vector of cases. A new group has to be added here, or none of its cases becomes a test.
  for (auto group : {ListCases, SelectByTextCases, OptionButtonCases, NoHandlerCases,
                     EnableAndTextCases, FocusCases}) {
    // Kept in a variable because begin() and end() must come from the same vector; two calls of
    // group() would give iterators into two different ones.
    std::vector<ContractCase> cases = group();
    // Names must be unique across the groups, not just within one: each becomes a test name in a
    // single suite, and googletest rejects duplicates.
    all.insert(all.end(), cases.begin(), cases.end());
  }
  return all;
}

}  // namespace

// Returns the one shared table by reference. ContractParams keeps pointers to its elements, so it
// must not become a copy or change after it is built.
const std::vector<ContractCase>& ContractCases() {
  // Built on the first call and kept until the program ends. The item lists above are set up
  // during static initialization, so the first call must come after that; a call from another
  // file's static initializer could read them before they exist, and the table would not be built
  // again.
  static const std::vector<ContractCase> cases = AllCases();
  return cases;
}

}  // namespace tolvane::contract
