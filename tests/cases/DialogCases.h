#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Cases of the main dialog that every front end runs the same way: the Qt dialog against the
// module simulator, the Win32 dialog under Wine and the dialog without a screen. Each case is
// what the user does, then one click, and what that click must show and send. No toolkit
// here: the Win32 build compiles it too.
namespace tolvane::cases {

enum class Act {
  Click,         // the user clicks control `id`; an option button is checked by the click
  Select,        // the user picks item `index` of list `id`
  Type,          // the user replaces the text of edit `id` with `text`
  Learn,         // the worker has learnt `band` and `bandwidthMHz` (written into the context)
  CompactModel,  // the module has named itself the compact model (written into the context)
  AwaitIdle,     // waits until the request the last click started has ended
};

struct Step {
  Act act = Act::Click;
  int id = 0;
  int index = 0;
  std::string_view text{};
  int band = 0;
  int bandwidthMHz = 0;
};

constexpr Step Click(int id) {
  return {.act = Act::Click, .id = id};
}
constexpr Step Select(int id, int index) {
  return {.act = Act::Select, .id = id, .index = index};
}
constexpr Step Type(int id, std::string_view text) {
  return {.act = Act::Type, .id = id, .text = text};
}
constexpr Step Learn(int band, int bandwidthMHz) {
  return {.act = Act::Learn, .band = band, .bandwidthMHz = bandwidthMHz};
}
constexpr Step CompactModel() {
  return {.act = Act::CompactModel};
}
constexpr Step AwaitIdle() {
  return {.act = Act::AwaitIdle};
}

// The simulated module a case meets. Each front end starts one of each kind (under Wine,
// scripts/test-win32.sh starts them with the same settings and names their ports).
enum class Module {
  Any,                // whatever the front end's usual module is: the case reads nothing from it
  FixedOn8160At800,   // 800 MHz, 20 MHz, fixed on channel 8160
  FixedOn8135At800,   // 800 MHz, 3 MHz, fixed on channel 8135, the second of its row
  SilentOnBandwidth,  // 800 MHz, 5 MHz, hopping; "AT^GBW" gets no answer
  SilentOnBand,       // 800 MHz, 20 MHz, fixed on channel 8160; "AT^GCHN" gets no answer
};

struct ModuleSpec {
  int band = 0;                    // 0 with Module::Any: the front end's usual module
  int bandwidthCode = 0;           // on the wire: 1, 2, 3, 5 for 3, 5, 10, 20 MHz
  int fixedChannel = 0;            // 0: hopping
  std::string_view silentOn{};     // a command left unanswered, or empty
  std::string_view win32Variable;  // the environment variable naming its Wine COM port
};

const ModuleSpec& SpecOf(Module module);

struct Warning {
  std::string_view text;
  std::string_view caption;
};

struct DialogCase {
  const char* name;
  Module module = Module::Any;
  std::vector<Step> before{};        // on the open port, before the click under test
  int button = 0;                    // the click under test
  std::optional<Warning> warning{};  // the one box it raises; none when unset
  std::string_view logged{};         // what the log gains instead, when nothing is sent
  std::string_view sent{};           // the command it sends; empty: nothing is sent
  std::string_view done{};           // the line logged when the module confirms `sent`
  // The fixed-frequency list and option afterwards; unset fields are not judged.
  std::optional<std::vector<std::string>> fixedItems{};
  std::optional<int> fixedSelection{};
  std::optional<bool> fixedChecked{};
};

// The buttons' refusals of what the user chose: a box or a log line, and nothing sent.
const std::vector<DialogCase>& RefusalCases();
// Set on the hopping row in fixed mode: the channel the list shows is sent when it is one of
// the band and bandwidth learnt; while one of them is unknown the user is asked for it and the
// list stays as it was; a list showing no channel of them is rebuilt for them. Nothing is sent
// but the shown channel.
const std::vector<DialogCase>& SetHoppingCases();

// A case's name with everything but letters and digits dropped, for test frameworks that
// take no other characters.
std::string IdentifierOf(const char* name);

}  // namespace tolvane::cases
