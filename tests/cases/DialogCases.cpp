/*
 * Holds tables of dialog cases: the steps that prepare the dialog, the button then pressed, and
 * the warning, log text or command that must follow. One table covers presses that are turned down
 * for a missing or bad choice, the other what the hopping button does with a fixed channel that
 * was read or picked. A case names its module by enumerator, and SpecOf turns that into the
 * settings to simulate. Tables and specs are constants built on first use and handed out by
 * reference, so they can be kept for the rest of the run.
 */
#include "DialogCases.h"

#include <cctype>

#include "model/ControlIds.h"

namespace tolvane::cases {
namespace {

// The texts are written out rather than taken from the program, so that a changed one shows.
constexpr std::string_view kFixedCaption = "Setting Fixed Frequency";
// Shared by both tables: expected when no channel was ever picked, and also when a rebuilt list
// has dropped the pick.
constexpr Warning kChooseChannel{"Please setting fixed frequency first!", kFixedCaption};
// Both bounds have six digits, so a valid code has exactly six and cannot start with zero; 012345
// is only 12345 as a number.
constexpr Warning kCodeWarning{"Invalid encryption code (100000 ~ 999999)!", "Set Encryption Code"};
// A repeater choice that lacks its sub-mode must give the same text as no choice at all.
constexpr Warning kChooseMode{"Please setting working mode first!", "Set Working Mode"};

// Encryption is switched on before the code is typed, because without an encryption choice the
// button logs a different message and the code is never judged. The code must outlive the table if
// Type keeps only the view; string literals do.
DialogCase BadCode(const char* name, std::string_view code) {
  return {.name = name,
          .before = {Click(IDC_ENC_ENABLE), Type(IDC_CODE, code)},
          .button = IDC_SET_CODE,
          .warning = kCodeWarning};
}

// The fixed list built for `listed`, its item `index` picked, after which the worker learns
// `learnt` instead.
std::vector<Step> PickThenLearn(Step listed, int index, Step learnt) {
  // The order matters: the click builds the list from what is learnt at that moment, and the last
  // step makes it stale. With Learn(1, 5), index 2 and Learn(1, 10), the pick is 818 in a row of
  // four, while the new row, 811 and 821, has no index 2. With index 0 both rows have an item, but
  // a different channel, so keeping the index would send the wrong one.
  return {listed, Click(IDC_FIXED), Select(IDC_FIXED_FREQ, index), learnt};
}

}  // namespace

const ModuleSpec& SpecOf(Module module) {
  static const ModuleSpec kAny{.win32Variable = "TOLVANE_WIN32_SIM_COM"};
  static const ModuleSpec kFixed{.band = 1,
                                 .bandwidthCode = 5,
                                 .fixedChannel = 8160,
                                 .win32Variable = "TOLVANE_WIN32_FIXED800_COM"};
  // 8135 is in the row of four that 3 and 5 MHz share at band 1, but not in the 10 MHz row, so one
  // module serves both the sent and the rebuilt case.
  static const ModuleSpec kFixedNarrow{.band = 1,
                                       .bandwidthCode = 1,
                                       .fixedChannel = 8135,
                                       .win32Variable = "TOLVANE_WIN32_FIXED8135_COM"};
  // Silent on the bandwidth query, so a bandwidth learnt earlier must count as unknown once that
  // read goes unanswered.
  static const ModuleSpec kSilentBandwidth{.band = 1,
                                           .bandwidthCode = 2,
                                           .silentOn = "AT^GBW",
                                           .win32Variable = "TOLVANE_WIN32_NOBANDWIDTH_COM"};
  // Has the same channel as kFixed but leaves the band query unanswered, so the channel is known
  // while its band is not.
  static const ModuleSpec kSilentBand{.band = 1,
                                      .bandwidthCode = 5,
                                      .fixedChannel = 8160,
                                      .silentOn = "AT^GCHN",
                                      .win32Variable = "TOLVANE_WIN32_SILENTBAND_COM"};
  switch (module) {
    case Module::FixedOn8160At800:
      return kFixed;
    case Module::FixedOn8135At800:
      return kFixedNarrow;
    case Module::SilentOnBandwidth:
      return kSilentBandwidth;
    case Module::SilentOnBand:
      return kSilentBand;
    // Any leaves the switch for the plain spec below. With no default label, compilers that check
    // enum switches can point out a new enumerator without a case.
    case Module::Any:
      break;
  }
  return kAny;
}

// Each case expects either a warning or a logged text, and none expects a command. Learn(1, 5)
// gets the fixed click past the band and bandwidth questions; a zero in Learn stands for a value
// not learnt.
const std::vector<DialogCase>& RefusalCases() {
  static const std::vector<DialogCase> cases{
      {.name = "set power without a level",
       .button = IDC_SET_POWER,
       .warning = Warning{"Invalid power level!", "Power Level Config"}},
      {.name = "set band without a band",
       .button = IDC_SET_BAND,
       .warning = Warning{"Invalid frequency!", "Frequency Config"}},
      {.name = "set band on the compact model",
       .before = {CompactModel()},
       .button = IDC_SET_BAND,
       .logged = "\r\nUnsupport for Q71!\r\n\r\n"},
      {.name = "set UART baud without a rate",
       .button = IDC_SET_UART_BAUD,
       .warning = Warning{"Invalid baudrate!", "Baudrate Config"}},
      {.name = "set bandwidth without a bandwidth",
       .button = IDC_SET_BANDWIDTH,
       .warning = Warning{"Invalid bandwidth!!!", "Channel Config"}},
      BadCode("set code: empty", ""),
      BadCode("set code: five digits", "12345"),
      BadCode("set code: seven digits", "1234567"),
      BadCode("set code: leading zero", "012345"),
      BadCode("set code: a letter among six", "12a456"),
      {.name = "set code without an encryption choice",
       .button = IDC_SET_CODE,
       .logged = "\r\nPlease setting encryption mode first!!!\r\n"},
      {.name = "set hopping without a choice",
       .button = IDC_SET_HOPPING,
       .warning = Warning{"Please setting hopping mode first!", kFixedCaption}},
      {.name = "set fixed frequency without a channel",
       .before = {Learn(1, 5), Click(IDC_FIXED)},
       .button = IDC_SET_HOPPING,
       .warning = kChooseChannel},
      {.name = "fixed with no band learnt",
       .button = IDC_FIXED,
       .warning = Warning{"Please get frequency first!", kFixedCaption},
       .fixedItems = std::vector<std::string>{},
       .fixedChecked = false},
      {.name = "fixed with band 1 and no bandwidth learnt",
       .before = {Learn(1, 0)},
       .button = IDC_FIXED,
       .warning = Warning{"Please get bandwidth first!!!", kFixedCaption},
       .fixedChecked = false},
      {.name = "set mode without a choice", .button = IDC_SET_MODE, .warning = kChooseMode},
      {.name = "set mode: repeater without a sub-mode",
       .before = {Click(IDC_REPEATER)},
       .button = IDC_SET_MODE,
       .warning = kChooseMode},
  };
  return cases;
}

// There are three outcomes. A channel that fits what is learnt is sent, and Fixed stays checked.
// One that does not fit gets a rebuilt list with selection -1 and a warning to choose. If band or
// bandwidth is unknown, the dialog asks for it, keeps list and selection, and unchecks Fixed. The
// cases that send use a module already fixed on that channel, so the set leaves its channel
// unchanged.
const std::vector<DialogCase>& SetHoppingCases() {
  using Items = std::vector<std::string>;
  // Labels drop the last digit of the value sent: picking 813 sends 8135. A channel read from the
  // module is listed whole, as 8135.
  static const Items kNarrow800{"808", "813", "818", "823"};
  // Hopping is read first, so the channel arrives while band and bandwidth are still unknown and
  // is listed raw. Each wait lets one read finish before the next button is pressed.
  static const std::vector<Step> kReadAllThree{
      Click(IDC_GET_HOPPING), AwaitIdle(), Click(IDC_GET_BAND),
      AwaitIdle(),            Click(IDC_GET_BANDWIDTH), AwaitIdle()};
  static const std::vector<DialogCase> cases{
      {.name = "raw channel of a fixed answer is sent once band and bandwidth are read",
       .module = Module::FixedOn8160At800,
       .before = kReadAllThree,
       .button = IDC_SET_HOPPING,
       .sent = "AT^SFIX=1,8160",
       .done = "\r\nSetting Fixed-Frequency Done\r\n",
       .fixedItems = Items{"8160"},
       .fixedSelection = 0,
       .fixedChecked = true},
      {.name = "raw channel of a row of four is sent by its value, not by its place",
       .module = Module::FixedOn8135At800,
       .before = kReadAllThree,
       .button = IDC_SET_HOPPING,
       .sent = "AT^SFIX=1,8135",
       .done = "\r\nSetting Fixed-Frequency Done\r\n",
       .fixedItems = Items{"8135"},
       .fixedSelection = 0,
       .fixedChecked = true},
      {.name = "raw channel outside the learnt plan is rebuilt without a pick",
       .module = Module::FixedOn8135At800,
       .before = {Click(IDC_GET_HOPPING), AwaitIdle(), Learn(1, 10)},
       .button = IDC_SET_HOPPING,
       .warning = kChooseChannel,
       .fixedItems = Items{"811", "821"},
       .fixedSelection = -1,
       .fixedChecked = true},
      {.name = "raw channel of a fixed answer with nothing else read asks for the band and keeps "
               "the list",
       .module = Module::FixedOn8160At800,
       .before = {Click(IDC_GET_HOPPING), AwaitIdle()},
       .button = IDC_SET_HOPPING,
       .warning = Warning{"Please get frequency first!", kFixedCaption},
       .fixedItems = Items{"8160"},
       .fixedSelection = 0,
       .fixedChecked = false},
      {.name = "raw channel with the band read left unanswered asks for the band and keeps the "
               "list",
       .module = Module::SilentOnBand,
       .before = {Click(IDC_GET_HOPPING), AwaitIdle(), Click(IDC_GET_BANDWIDTH), AwaitIdle(),
                  Click(IDC_GET_BAND), AwaitIdle()},
       .button = IDC_SET_HOPPING,
       .warning = Warning{"Please get frequency first!", kFixedCaption},
       .fixedItems = Items{"8160"},
       .fixedSelection = 0,
       .fixedChecked = false},
      {.name = "3 MHz list with 10 MHz learnt is rebuilt without a pick",
       .before = PickThenLearn(Learn(1, 3), 0, Learn(1, 10)),
       .button = IDC_SET_HOPPING,
       .warning = kChooseChannel,
       .fixedItems = Items{"811", "821"},
       .fixedSelection = -1,
       .fixedChecked = true},
      {.name = "5 MHz list with 10 MHz learnt and an item the 10 MHz row lacks is rebuilt",
       .before = PickThenLearn(Learn(1, 5), 2, Learn(1, 10)),
       .button = IDC_SET_HOPPING,
       .warning = kChooseChannel,
       .fixedItems = Items{"811", "821"},
       .fixedSelection = -1,
       .fixedChecked = true},
      {.name = "10 MHz list with 3 MHz learnt is rebuilt without a pick",
       .before = PickThenLearn(Learn(2, 10), 0, Learn(2, 3)),
       .button = IDC_SET_HOPPING,
       .warning = kChooseChannel,
       .fixedItems = Items{"1430", "1435", "1440", "1445"},
       .fixedSelection = -1,
       .fixedChecked = true},
      {.name = "picked channel with the bandwidth read left unanswered asks for the bandwidth",
       .module = Module::SilentOnBandwidth,
       .before = {Learn(1, 5), Click(IDC_FIXED), Select(IDC_FIXED_FREQ, 1),
                  Click(IDC_GET_BANDWIDTH), AwaitIdle()},
       .button = IDC_SET_HOPPING,
       .warning = Warning{"Please get bandwidth first!!!", kFixedCaption},
       .fixedItems = kNarrow800,
       .fixedSelection = 1,
       .fixedChecked = false},
      {.name = "picked channel with no band learnt asks for the band",
       .before = PickThenLearn(Learn(1, 5), 0, Learn(0, 5)),
       .button = IDC_SET_HOPPING,
       .warning = Warning{"Please get frequency first!", kFixedCaption},
       .fixedItems = kNarrow800,
       .fixedSelection = 0,
       .fixedChecked = false},
      {.name = "picked channel with no bandwidth learnt at 2.4 GHz asks for it once",
       .before = PickThenLearn(Learn(3, 5), 1, Learn(3, 0)),
       .button = IDC_SET_HOPPING,
       .warning = Warning{"Please get bandwidth first!", kFixedCaption},
       .fixedItems = Items{"2411", "2431", "2451", "2471"},
       .fixedSelection = 1,
       .fixedChecked = false},
      {.name = "picked channel of the list built for what is learnt is sent",
       .module = Module::FixedOn8160At800,
       .before = {Learn(1, 20), Click(IDC_FIXED), Select(IDC_FIXED_FREQ, 0)},
       .button = IDC_SET_HOPPING,
       .sent = "AT^SFIX=1,8160",
       .done = "\r\nSetting Fixed-Frequency Done\r\n",
       .fixedItems = Items{"816"},
       .fixedSelection = 0,
       .fixedChecked = true},
      {.name = "picked channel of a 3 MHz list is sent with 5 MHz learnt, the same row",
       .module = Module::FixedOn8135At800,
       .before = PickThenLearn(Learn(1, 3), 1, Learn(1, 5)),
       .button = IDC_SET_HOPPING,
       .sent = "AT^SFIX=1,8135",
       .done = "\r\nSetting Fixed-Frequency Done\r\n",
       .fixedItems = kNarrow800,
       .fixedSelection = 1,
       .fixedChecked = true},
  };
  return cases;
}

// Keeps only letters and digits, so "set code: empty" becomes "setcodeempty". Names that differ
// only in spaces or punctuation give the same result, and a name such as "3 MHz list..." gives one
// that starts with a digit.
std::string IdentifierOf(const char* name) {
  std::string identifier;
  for (const char* c = name; *c != '\0'; ++c) {
    // The cast is needed because isalnum is undefined for negative values other than EOF, which a
    // plain char can hold.
    if (std::isalnum(static_cast<unsigned char>(*c)) != 0) identifier += *c;
  }
  return identifier;
}

}  // namespace tolvane::cases
