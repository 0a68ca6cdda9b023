/*
 * Holds the command line's test cases as data, together with what is needed to run and judge them.
 * CliCases gathers the cases once, SpecOf gives the arguments of the module a case talks to, and
 * CliModulesInCases lists the modules needed. Arguments, file names and expected texts carry marks
 * such as {port}, which WithPlaces and PathOf fill in for the run at hand. JudgeCliRun then
 * compares the exit status and both outputs and returns the failures as text. The expected values
 * rest on the argument lists in SpecOf, so the two must change together.
 */
#include "CliCases.h"

#include <sstream>

namespace tolvane::cases {
namespace {

// A profile like the configured module's but for its power, as `save -` writes one.
constexpr std::string_view kLowPowerProfile =
    R"({"format": "tolvane-profile", "schema": 1, "model": "standard", "settings": {)"
    R"("power": "Low", "band": "2.4GHz", "bandwidth": "10M", "uart-baud": "57600", )"
    R"("channel": "2421", "mode": "repeater"}})";

// The six settings repeat what SpecOf gives the configured module, and read's expected lines show
// the pairs: --power 3 is High, --band 3 is 2.4GHz, --fixed 24215 is channel 2421 and --work-mode
// 3 is repeater. A change on one side alone makes the matching cases report a difference.
constexpr std::string_view kMatchingProfile =
    R"({"format": "tolvane-profile", "schema": 1, "model": "standard", "settings": {)"
    R"("power": "High", "band": "2.4GHz", "bandwidth": "10M", "uart-baud": "57600", )"
    R"("channel": "2421", "mode": "repeater"}})";

// The same, saved without --with-key from the configured module, which has a code.
constexpr std::string_view kMatchingProfileWithoutCode =
    R"({"format": "tolvane-profile", "schema": 1, "model": "standard", "keyOmitted": true, )"
    R"("settings": {"power": "High", "band": "2.4GHz", "bandwidth": "10M", )"
    R"("uart-baud": "57600", "channel": "2421", "mode": "repeater"}})";

// Well-formed JSON, but with one name twice in an object. A reader that kept the last value would
// take Low without a word, so the case expects a refusal that names the setting.
constexpr std::string_view kPowerTwice =
    R"({"format": "tolvane-profile", "schema": 1, "settings": {"power": "High", "power": "Low"}})";

// The configured module's code, which no trace may show unless asked.
constexpr std::string_view kConfiguredCode = "246810";

// Splits output for the line by line comparison in JudgeCliRun. Blank lines stay as empty strings,
// and a final newline adds no extra line.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // Text written on Windows may end its lines in CR LF; getline leaves the CR, which would make
    // a right line compare unequal.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Works in place, from left to right. `mark` must not be empty, because an empty text is found at
// any position and the loop might not end.
void Replace(std::string& text, std::string_view mark, std::string_view by) {
  // The search goes on behind the inserted text, so a replacement that holds the mark itself
  // cannot loop: aa for a turns ba into baa and stops.
  for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + by.size())) {
    text.replace(at, mark.size(), by);
  }
}

// What is wrong with `text` as the case's parts say it must hold or lack them.
void JudgeParts(std::ostringstream& failure, std::string_view where, const std::string& text,
                const std::vector<std::string_view>& has,
                const std::vector<std::string_view>& lacks, const Places& places) {
  // Parts may stand anywhere and in any order, unlike the expected lines in JudgeCliRun. Each
  // failure is reported on a line of its own, so one run shows them together.
  for (const std::string_view part : has) {
    const std::string wanted = WithPlaces(part, places);
    if (text.find(wanted) == std::string::npos) {
      failure << where << " lacks \"" << wanted << "\"\n";
    }
  }
  for (const std::string_view part : lacks) {
    const std::string unwanted = WithPlaces(part, places);
    if (text.find(unwanted) != std::string::npos) {
      failure << where << " has \"" << unwanted << "\"\n";
    }
  }
}

// The cases that show how the program has always behaved.
void AddBasics(std::vector<CliCase>& cases) {
  // Expected lines are compared whole, so padding counts: read's labels are filled up to 11
  // characters before the value. In the dry run's trace the wanted query closes its quote and
  // matches one command, while the unwanted "AT^S leaves it open and so matches AT^SPWR, AT^SBW
  // and the other set commands alike. C++ demands that designated fields be named in the order
  // CliCase declares them.
  cases.insert(
      cases.end(),
      {
          {.name = "detect names the port and the rate the module answers at",
           .args = {"detect", "--port", "{port}"},
           .outLines = {"{port} 57600"}},
          {.name = "detect finds a module at 9600 baud, whose answers take long on the line",
           .module = CliModule::AtLowRate,
           .args = {"detect", "--port", "{port}"},
           .outLines = {"{port} 9600"}},
          {.name = "read takes every answer whole from a module at 9600 baud",
           .module = CliModule::AtLowRate,
           .args = {"read", "--port", "{port}", "--baud", "9600", "--with-key"},
           .outLines = {"port       {port} 9600", "model      standard", "power      High",
                        "band       2.4GHz", "bandwidth  10M", "uart-baud  9600",
                        "key        246810", "channel    2421 (fixed, 24215 x 100 kHz)"}},
          {.name = "read prints every setting with the code masked",
           .args = {"read", "--port", "{port}", "--baud", "57600"},
           .outLines = {"port       {port} 57600", "model      standard", "power      High",
                        "band       2.4GHz", "bandwidth  10M", "uart-baud  57600",
                        "key        ******", "channel    2421 (fixed, 24215 x 100 kHz)",
                        "mode       repeater"}},
          {.name = "read with the key shows the code",
           .args = {"read", "--port", "{port}", "--baud", "57600", "--with-key"},
           .outLines = {"key        246810"}},
          {.name = "read as JSON is one document with the schema and each setting",
           .args = {"read", "--port", "{port}", "--baud", "57600", "--json"},
           .outLines = {"{", R"(  "schema": 1,)", R"(  "port": "{port}",)",
                        R"(      "value": "High")", R"(      "value": "******")", "}"}},
          {.name = "verify of a matching profile from standard input",
           .args = {"verify", "--port", "{port}", "--baud", "57600", "-"},
           .input = kMatchingProfile},
          {.name = "verify lists the setting that differs",
           .args = {"verify", "--port", "{port}", "--baud", "57600", "-"},
           .input = kLowPowerProfile,
           .status = 1,
           .outLines = {"{port} differs from the profile in 1 of 6 settings",
                        "power      High           Low"}},
          {.name = "a dry run says what apply would change and sends nothing",
           .args = {"apply", "--dry-run", "--port", "{port}", "--baud", "57600", "--trace",
                    "{dir}/dry.trace", "-"},
           .input = kLowPowerProfile,
           .outLines = {"{port}: apply would change 1 of 6 settings",
                        "power      would change High -> Low"},
           .after = {{"dry.trace", FileExpect::Holds, R"(sent     "AT^GPWR")"},
                     {"dry.trace", FileExpect::Lacks, R"(sent     "AT^S)"}},
           .hearsNoSet = true},
          {.name = "set with an invalid value sends nothing",
           .args = {"set", "--port", "{port}", "--baud", "57600", "power=Loud"},
           .status = 2,
           .errHas = {R"(invalid power: "Loud" (one of Low, Middle, High); nothing was sent)"}},
          {.name = "a silent module changes nothing and the rate is to be checked",
           .module = CliModule::Silent,
           .args = {"read", "--port", "{port}", "--baud", "57600"},
           .status = 1,
           .errHas = {"did not answer at 57600 baud"}},
          {.name = "a port with nothing behind it is a port error",
           .module = CliModule::NoDevice,
           .args = {"read", "--port", "{port}", "--baud", "57600"},
           .status = 2,
           .errHas = {"cannot open {port}"}},
      });
}

// Output paths never harm what is there.
void AddOutputPaths(std::vector<CliCase>& cases) {
  // Each refusal is checked twice: by its message on standard error and, through .after, by the
  // state of the path itself. g.json must still hold its profile, s.json must not exist, and the
  // device must still be a device. The leftover .tmp file is put there through .files, and its
  // name is built on p.json, the profile saved next, so the two names must change together.
  cases.insert(
      cases.end(),
      {
          {.name = "a profile that may hold the code is never written over a device",
           .args = {"save", "--port", "{port}", "--baud", "57600", "--with-key", "{chardev}"},
           .status = 2,
           .errHas = {"{chardev} is a character device, not a regular file"},
           .after = {{"{chardev}", FileExpect::IsCharDevice}},
           .linuxOnly = true},
          {.name = "a trace through a link to standard error writes there and leaves the link",
           .args = {"read", "--port", "{port}", "--baud", "57600", "--trace", "{dir}/stderr"},
           .errHas = {R"(sent     "+++")", R"(received "\r\nEnter Config Mode\r\n")"},
           .files = {{"stderr", FileKind::Link, "/proc/self/fd/2"}},
           .after = {{"stderr", FileExpect::IsLink}},
           .linuxOnly = true},
          {.name = "a user's trace to standard error is written there",
           .module = CliModule::NoDevice,
           .args = {"detect", "--port", "{port}", "--trace", "/dev/stderr"},
           .status = 2,
           .errHas = {"note     open com"},
           .errLacks = {"Permission denied"},
           .linuxOnly = true,
           .asOtherUser = true},
          {.name = "a trace to a named pipe goes to its reader and the pipe stays",
           .args = {"read", "--port", "{port}", "--baud", "57600", "--trace", "{dir}/pipe"},
           .files = {{"pipe", FileKind::Fifo}},
           .after = {{"pipe", FileExpect::IsFifo, R"(sent     "AT^GVER")"}},
           .linuxOnly = true},
          {.name = "a trace named as the profile applied is refused and the profile kept",
           .args = {"apply", "--port", "{port}", "--baud", "57600", "--trace", "{dir}/g.json",
                    "{dir}/g.json"},
           .status = 2,
           // The path as the system writes it; a message shows its backslashes doubled.
           .errHas = {"the trace would be written over",
                      "g.json: give the trace a file of its own"},
           .files = {{"g.json", FileKind::Text, kMatchingProfile}},
           .after = {{"g.json", FileExpect::Holds, "tolvane-profile"}}},
          {.name = "a trace named as the profile saved is refused",
           .args = {"save", "--port", "{port}", "--baud", "57600", "--trace", "{dir}/s.json",
                    "{dir}/s.json"},
           .status = 2,
           .errHas = {"the trace would be written over",
                      "s.json: give the trace a file of its own"},
           .after = {{"s.json", FileExpect::Missing}}},
          {.name = "a profile with the code left by a killed run is removed by the next",
           .args = {"save", "--port", "{port}", "--baud", "57600", "--with-key", "{dir}/p.json"},
           .files = {{".p.json.tolvane-4194305.tmp", FileKind::Text, kConfiguredCode}},
           .after = {{".p.json.tolvane-4194305.tmp", FileExpect::Missing},
                     {"p.json", FileExpect::Holds, kConfiguredCode}}},
      });
}

// Every status true.
void AddStatuses(std::vector<CliCase>& cases) {
  // The cases share one scheme of statuses: 1 when a module differs, refuses or cannot be read, 2
  // when the input is refused or a port cannot be used, 3 when a set may have been carried out in
  // part. "unconfirmed" marks a command sent without an answer, "not sent" one that was never
  // tried because the line was lost before it. The unwanted parts rule out the neighbouring
  // diagnosis, such as a silent module for a lost line.
  cases.insert(
      cases.end(),
      {
          {.name = "a set the module took without a word is unconfirmed",
           .module = CliModule::SilentOnBandwidth,
           .args = {"set", "--port", "{port}", "--baud", "57600", "bandwidth=10M"},
           .status = 3,
           .outHas = {"bandwidth  unconfirmed unknown -> 10M"},
           .errHas = {"applied in part"},
           .errLacks = {"nothing was changed"}},
          {.name = "a line that hangs up during a set is lost and what follows not sent",
           .module = CliModule::HangsUpOnPower,
           .args = {"set", "--port", "{port}", "--baud", "57600", "power=High", "mode=tx"},
           .status = 3,
           .outHas = {"power      unconfirmed Middle -> High", "mode       not sent  p2p -> tx"},
           .errHas = {"the line to {port} was lost as power was set"},
           .errLacks = {"did not answer"}},
          {.name = "a line that hangs up during a read is lost, not a silent module",
           .module = CliModule::HangsUpAfterThree,
           .args = {"read", "--port", "{port}", "--baud", "57600"},
           .status = 1,
           .errHas = {"the line to {port} was lost while it was read"},
           .errLacks = {"did not answer"}},
          {.name = "every port names one another program holds as skipped and fails",
           .args = {"apply", "--port", "all", "--baud", "auto", "-"},
           .input = kMatchingProfile,
           .status = 2,
           .outHas = {"{port} 57600 ok", "{port2} - skipped: in use"},
           .second = CliModule::Target,
           .secondHeld = true,
           .everyPort = true,
           .linuxOnly = true},
          {.name = "verify on several ports sums up a module that differs as differing",
           .args = {"verify", "--port", "{port},{port2}", "--baud", "57600", "-"},
           .input = kMatchingProfileWithoutCode,
           .status = 1,
           .outLines = {"{port} 57600 ok", "{port2} 57600 differs"},
           .errHas = {"the profile holds no encryption code"},
           .second = CliModule::Target},
          {.name = "a channel outside the plan in force is known by its centre",
           .module = CliModule::StaleChannel,
           .args = {"read", "--port", "{port}", "--baud", "57600"},
           .outLines = {"band       800MHz",
                        "channel    24415 (fixed; not a channel of 800MHz at 20M)"},
           .errLacks = {"some settings could not be read"}},
      });
}

// Stops leave the module in order and say what happened.
void AddStops(std::vector<CliCase>& cases) {
  // Builds the case shared by read, save and verify: the slow module's run is stopped at the power
  // query and must still print a JSON document whose result is "stopped". Only the name, the
  // command and its standard input differ.
  const auto stoppedRead = [](const char* name, std::vector<std::string_view> args,
                              std::string_view input = {}) {
    CliCase c{.name = name,
              .module = CliModule::Slow,
              .args = std::move(args),
              .input = input,
              .status = 130,
              .outLines = {R"(  "result": "stopped",)"},
              .stopWhen = "AT^GPWR"};
    c.args.insert(c.args.end(), {"--trace", "{dir}/stop.trace", "--json"});
    return c;
  };
  // 130 is 128 + 2, SIGINT's number, by the shell's convention; a second stop gives
  // kStoppedTwiceStatus instead. The first case wants the module's exit reply in the trace, so
  // ending without waiting for it would fail. Detect is written out instead of built by
  // stoppedRead because its stop is tied to +++ and not to a settings query.
  cases.insert(
      cases.end(),
      {
          {.name = "a stop on a slow module waits for it to leave configuration mode",
           .module = CliModule::Slow,
           .args = {"read", "--port", "{port}", "--baud", "57600", "--trace", "{dir}/stop.trace"},
           .status = 130,
           .errHas = {"stopped by SIGINT"},
           .after = {{"stop.trace", FileExpect::Holds, R"(received "\r\nExit Config Mode\r\n")"}},
           .stopWhen = "AT^GPWR",
           .thenArgs = {"read", "--port", "{port}", "--baud", "57600"}},
          {.name = "a second stop ends at once and says the module may be left configuring",
           .module = CliModule::Slow,
           .args = {"read", "--port", "{port}", "--baud", "57600", "--trace", "{dir}/stop.trace"},
           .status = kStoppedTwiceStatus,
           .errHas = {"the module may still be in configuration mode"},
           .stopWhen = "AT^GPWR",
           .stops = 2},
          stoppedRead("a stopped read prints its document",
                      {"read", "--port", "{port}", "--baud", "57600"}),
          stoppedRead("a stopped save prints its document",
                      {"save", "--port", "{port}", "--baud", "57600", "{dir}/saved.json"}),
          stoppedRead("a stopped verify prints its document",
                      {"verify", "--port", "{port}", "--baud", "57600", "-"}, kMatchingProfile),
          {.name = "a stopped detect prints its document",
           .module = CliModule::Slow,
           .args = {"detect", "--port", "{port}", "--json", "--trace", "{dir}/stop.trace"},
           .status = 130,
           .outLines = {R"(  "result": "stopped",)"},
           .stopWhen = "+++"},
      });
}

// JSON as documented (the schema holds every document besides).
void AddJson(std::vector<CliCase>& cases) {
  // Indentation and commas are part of the expected lines: a comma at the end says that another
  // member follows, so reordering the members can fail a case. In the first case the line drops at
  // AT^SSMOD, after power, which leaves mode unconfirmed and uart-baud not sent, in that order.
  // WithPlaces does not fill in {com}, so it stays in the argument for the program.
  cases.insert(cases.end(),
               {
                   {.name = "a setting never sent is not-sent in JSON, with the error of the run",
                    .module = CliModule::HangsUpOnMode,
                    .args = {"set", "--port", "{port}", "--baud", "57600", "--json", "power=High",
                             "mode=tx", "uart-baud=9600"},
                    .status = 3,
                    .outLines = {R"(  "result": "partial",)", R"(      "outcome": "unconfirmed",)",
                                 R"(      "outcome": "not-sent",)"},
                    .outHas = {R"("error": "the line to {port} was lost)"}},
                   {.name = "detect names a port it cannot open unavailable",
                    .module = CliModule::NoDevice,
                    .args = {"detect", "--port", "{port}", "--json"},
                    .status = 2,
                    .outLines = {R"(      "state": "unavailable",)"}},
                   {.name = "a port that did what was asked carries notes, never an error",
                    .args = {"save", "--port", "{port},{port2}", "--baud", "57600", "--json",
                             "{dir}/{com}.json"},
                    .outHas = {R"("notes": [)", R"("state": "ok")"},
                    .outLacks = {R"("error")"},
                    .second = CliModule::Target},
               });
}

// What the program is given.
void AddInputs(std::vector<CliCase>& cases) {
  // The masking cases check a pair: the trace must hold the starred text, which shows that the
  // reply was recorded, and must lack the code, which an empty trace would do as well. The slow
  // module serves two cases: with seven polls per rate its 57600 is found, while detect without
  // that option hears it only after the wait and ends with 1. {com} in an argument and {port} in
  // .after must come to the same file name.
  cases.insert(
      cases.end(),
      {
          {.name = "a profile that names a setting twice is refused, naming it",
           .args = {"apply", "--port", "{port}", "--baud", "57600", "-"},
           .input = kPowerTwice,
           .status = 2,
           .errHas = {R"("power" is given twice in "settings")"}},
          {.name = "a port's name goes into a trace's file name for one port too",
           .args = {"read", "--port", "{port}", "--baud", "57600", "--trace", "{dir}/{com}.trace"},
           .after = {{"{port}.trace", FileExpect::Holds, R"(sent     "AT^GVER")"}}},
          {.name = "detect traces each port to a file of its own",
           .args = {"detect", "--port", "{port},{port2}", "--trace", "{dir}/{com}.trace"},
           .outLines = {"{port} 57600", "{port2} 57600"},
           .after = {{"{port}.trace", FileExpect::Holds, R"(sent     "+++")"},
                     {"{port2}.trace", FileExpect::Holds, R"(sent     "+++")"}},
           .second = CliModule::Target},
          {.name = "detect on several ports will not write one trace for all",
           .args = {"detect", "--port", "{port},{port2}", "--trace", "{dir}/one.trace"},
           .status = 2,
           .errHas = {"put {com} in its name"},
           .after = {{"one.trace", FileExpect::Missing}},
           .second = CliModule::Target},
          {.name = "a code asked for at a terminal is not shown as it is typed",
           .args = {"set", "--port", "{port}", "--baud", "57600", "key=-"},
           .input = "135790\n",
           .outHas = {"key        changed   ****** -> ******"},
           .errHas = {"encryption code for key=-: "},
           .errLacks = {"135790"},
           .linuxOnly = true,
           .terminal = true,
           .prompt = "encryption code"},
          {.name = "a rate found for a slow module given time",
           .module = CliModule::Slow,
           .args = {"read", "--port", "{port}", "--baud", "auto", "--polls-per-rate", "7"},
           .outLines = {"port       {port} 57600"}},
          {.name = "a rate that answers late is let out of configuration mode there",
           .module = CliModule::Slow,
           .args = {"detect", "--port", "{port}", "--trace", "{dir}/late.trace"},
           .status = 1,
           .errHas = {"a module confirmed at 57600 baud, but only after the wait"},
           .after = {{"late.trace", FileExpect::Holds, R"(received "\r\nExit Config Mode\r\n")"}}},
          {.name = "a key answer without quotes is masked in the trace",
           .module = CliModule::KeyUnquoted,
           .args = {"read", "--port", "{port}", "--baud", "57600", "--trace", "{dir}/key.trace"},
           .status = 1,
           .after = {{"key.trace", FileExpect::Holds, "^GKEY:******"},
                     {"key.trace", FileExpect::Lacks, kConfiguredCode}}},
          {.name = "a refusal that quotes the code is masked in the trace",
           .module = CliModule::RefusesKeyQuoting,
           .args = {"set", "--port", "{port}", "--baud", "57600", "key=135790", "--trace",
                    "{dir}/refused.trace"},
           .status = 1,
           .after = {{"refused.trace", FileExpect::Holds, "ERROR: ****** not accepted"},
                     {"refused.trace", FileExpect::Lacks, "135790"}}},
      });
}

// What is printed, and no more.
void AddWording(std::vector<CliCase>& cases) {
  // The link target holds a real newline and escape byte; the expected text looks for their
  // printed form, \x0A\x1B, and no raw escape byte may get through. In the dry run over two ports
  // the first module already matches, while the target differs in 5 of 6 settings, sharing only
  // the rate. The set case runs at a terminal, where progress could be shown, so that its absence
  // means something.
  cases.insert(cases.end(),
               {
                   {.name = "ports shows a link target that holds control bytes escaped",
                    .module = CliModule::NoDevice,
                    .args = {"ports"},
                    .outHas = {"\\x0A\\x1B[31m"},
                    .outLacks = {"\x1b"},
                    .files = {{"{portdir}/com1777", FileKind::Link, "/nowhere/\n\x1b[31mred"}},
                    .linuxOnly = true},
                   {.name = "several names after one --port, as PowerShell passes a list",
                    .args = {"read", "--port", "{port}", "{port2}", "--baud", "57600"},
                    .outLines = {"{port} 57600 ok", "{port2} 57600 ok"},
                    .second = CliModule::Target},
                   {.name = "verify on several names after one --port takes the file after them",
                    .args = {"verify", "--port", "{port}", "{port2}", "--baud", "57600",
                             "{dir}/golden.json"},
                    .status = 1,
                    .outLines = {"{port}: matches the profile (6 settings)", "{port} 57600 ok",
                                 "{port2} 57600 differs"},
                    .files = {{"golden.json", FileKind::Text, kMatchingProfile}},
                    .second = CliModule::Target},
                   {.name = "apply on several names after one --port takes the file after them",
                    .args = {"apply", "--dry-run", "--port", "{port}", "{port2}", "--baud",
                             "57600", "{dir}/golden.json"},
                    .outLines = {"{port}: apply would change 0 of 6 settings",
                                 "{port2}: apply would change 5 of 6 settings", "{port} 57600 ok",
                                 "{port2} 57600 ok"},
                    .files = {{"golden.json", FileKind::Text, kMatchingProfile}},
                    .hearsNoSet = true,
                    .second = CliModule::Target},
                   {.name = "several ports lead each line with the port once",
                    .args = {"verify", "--port", "{port},{port2}", "--baud", "57600", "-"},
                    .input = kMatchingProfile,
                    .status = 1,
                    .outLines = {"{port}: matches the profile (6 settings)", "{port} 57600 ok"},
                    .second = CliModule::Target},
                   {.name = "a module that cannot be read is no reason to say nothing was changed",
                    .module = CliModule::Silent,
                    .args = {"verify", "--port", "{port}", "--baud", "57600", "-"},
                    .input = kMatchingProfile,
                    .status = 1,
                    .errHas = {"did not answer at 57600 baud"},
                    .errLacks = {"nothing was changed"}},
                   {.name = "set shows no progress, as only detect and read do",
                    .args = {"set", "--port", "{port}", "--baud", "57600", "power=High"},
                    .outHas = {"power      unchanged High"},
                    .errLacks = {"set: "},
                    .linuxOnly = true,
                    .terminal = true},
               });
}

}  // namespace

// The specs are static locals, built on the first call and kept to the program's end, so the
// returned reference stays valid. Give a new behaviour a spec of its own, since existing
// expectations rest on these values.
const CliModuleSpec& SpecOf(CliModule module) {
  // The values behind kMatchingProfile and read's expected lines; the --key value is repeated in
  // those lines and in kConfiguredCode. 24215 counts units of 100 kHz, so it is 2421.5 MHz and
  // shows as channel 2421.
  static const CliModuleSpec kConfigured{
      {"--uart-baud", "57600", "--power", "3", "--band", "3", "--bandwidth", "10", "--key",
       "246810", "--fixed", "24215", "--work-mode", "3"},
      "TOLVANE_WIN32_CLI_COM"};
  // Serves as the second port. Power and band are set apart from the configured module, so a
  // profile that matches one differs on the other; the rate is the same, since a case passes one
  // --baud for both.
  static const CliModuleSpec kTarget{{"--uart-baud", "57600", "--power", "1", "--band", "1"},
                                     "TOLVANE_WIN32_CASE_TARGET_COM"};
  static const CliModuleSpec kSilent{{"--uart-baud", "57600", "--silent"},
                                     "TOLVANE_WIN32_CLI_SILENT_COM"};
  static const CliModuleSpec kNoDevice{{}, "TOLVANE_WIN32_UNLINKED_COM"};
  // A delay of 400 ms is long enough for detect to miss the answer in its usual wait, yet short
  // enough to be found with --polls-per-rate 7. Changing it can upset both cases.
  static const CliModuleSpec kSlow{{"--uart-baud", "57600", "--delay-ms", "400"},
                                   "TOLVANE_WIN32_CASE_SLOW_COM"};
  // Both the set and the query go unanswered. With the query silent the old value is unknown, and
  // with the set silent the new one cannot be confirmed, hence the expected "unconfirmed unknown
  // -> 10M".
  static const CliModuleSpec kSilentOnBandwidth{
      {"--uart-baud", "57600", "--silent-on", "AT^SBW", "--silent-on", "AT^GBW"},
      "TOLVANE_WIN32_CASE_SILENT_BANDWIDTH_COM"};
  static const CliModuleSpec kHangsUpOnPower{{"--uart-baud", "57600", "--hangup-on", "AT^SPWR"},
                                             "TOLVANE_WIN32_CASE_HANGUP_POWER_COM"};
  static const CliModuleSpec kHangsUpOnMode{{"--uart-baud", "57600", "--hangup-on", "AT^SSMOD"},
                                            "TOLVANE_WIN32_CASE_HANGUP_MODE_COM"};
  static const CliModuleSpec kHangsUpAfterThree{{"--uart-baud", "57600", "--hangup-after", "3"},
                                                "TOLVANE_WIN32_CASE_HANGUP_READ_COM"};
  // 24415 is 2441.5 MHz in units of 100 kHz, far outside band 1, which reads as 800MHz. The
  // channel has no number in that plan, so read shows the centre itself.
  static const CliModuleSpec kStaleChannel{{"--uart-baud", "57600", "--band", "1", "--bandwidth",
                                            "20", "--fixed", "24415", "--stale-channel"},
                                           "TOLVANE_WIN32_CASE_STALE_CHANNEL_COM"};
  // --key must equal kConfiguredCode: were it changed alone, the check that the trace lacks the
  // code would look for a text this module never sends, and would pass whatever was masked.
  static const CliModuleSpec kKeyUnquoted{
      {"--uart-baud", "57600", "--key", "246810", "--key-unquoted"},
      "TOLVANE_WIN32_CASE_KEY_UNQUOTED_COM"};
  static const CliModuleSpec kRefusesKeyQuoting{
      {"--uart-baud", "57600", "--refuse-quoting", "AT^SKEY"},
      "TOLVANE_WIN32_CASE_REFUSES_KEY_COM"};
  static const CliModuleSpec kAtLowRate{
      {"--uart-baud", "9600", "--power", "3", "--band", "3", "--bandwidth", "10", "--key",
       "246810", "--fixed", "24215"},
      "TOLVANE_WIN32_CASE_LOW_RATE_COM"};
  switch (module) {
    case CliModule::Target:
      return kTarget;
    case CliModule::AtLowRate:
      return kAtLowRate;
    case CliModule::Silent:
      return kSilent;
    case CliModule::NoDevice:
      return kNoDevice;
    case CliModule::Slow:
      return kSlow;
    case CliModule::SilentOnBandwidth:
      return kSilentOnBandwidth;
    case CliModule::HangsUpOnPower:
      return kHangsUpOnPower;
    case CliModule::HangsUpOnMode:
      return kHangsUpOnMode;
    case CliModule::HangsUpAfterThree:
      return kHangsUpAfterThree;
    case CliModule::StaleChannel:
      return kStaleChannel;
    case CliModule::KeyUnquoted:
      return kKeyUnquoted;
    case CliModule::RefusesKeyQuoting:
      return kRefusesKeyQuoting;
    // None gets the configured spec too, so a caller that must tell them apart has to test for
    // None first. With no default label, a compiler can warn about an enumerator left out.
    case CliModule::None:
    case CliModule::Configured:
      break;
  }
  return kConfigured;
}

// Collects the modules in the order the cases first use them, once each, whether as first or
// second port: Target stands in many cases and appears once.
std::vector<CliModule> CliModulesInCases() {
  std::vector<CliModule> modules;
  const auto add = [&](CliModule module) {
    // Neither needs a module to be started: None names no module, and NoDevice is a port with
    // nothing behind it.
    if (module == CliModule::None || module == CliModule::NoDevice) return;
    for (const CliModule known : modules) {
      if (known == module) return;
    }
    modules.push_back(module);
  };
  for (const CliCase& c : CliCases()) {
    add(c.module);
    add(c.second);
  }
  return modules;
}

// Built on the first call and constant afterwards, so references to the cases stay good for the
// whole run. The string views inside point to literals and to the constants above; a view of a
// local std::string would dangle once its Add function returned.
const std::vector<CliCase>& CliCases() {
  static const std::vector<CliCase> cases = [] {
    std::vector<CliCase> all;
    AddBasics(all);
    AddOutputPaths(all);
    AddStatuses(all);
    AddStops(all);
    AddJson(all);
    AddInputs(all);
    AddWording(all);
    return all;
  }();
  return cases;
}

// Prints the marks unfilled, so a case reads the same on each machine. The signature is the one
// GoogleTest looks up to print a value.
void PrintTo(const CliCase& c, std::ostream* out) {
  *out << '"' << c.name << '"';
  for (const std::string_view arg : c.args) *out << ' ' << arg;
}

// Fills the marks on a copy. The closing brace belongs to each mark, so {port} does not match
// inside {port2} or {portdir}. With port COM7, "{port} 57600 ok" becomes "COM7 57600 ok". A name
// that is no mark here passes through unchanged.
std::string WithPlaces(std::string_view text, const Places& places) {
  std::string result(text);
  Replace(result, "{port2}", places.port2);
  Replace(result, "{port}", places.port);
  Replace(result, "{dir}", places.dir);
  Replace(result, "{chardev}", places.chardev);
  Replace(result, "{portdir}", places.portdir);
  return result;
}

// For texts that hold no mark but {port}: the other places are empty, so {dir}/x would come out as
// /x.
std::string WithPort(std::string_view text, std::string_view port) {
  return WithPlaces(text, {std::string(port), {}, {}, {}, {}});
}

// Gives the path of a file a case names. With dir /tmp/t and port COM7, "{port}.trace" becomes
// /tmp/t/COM7.trace, while "{dir}/p" is already complete and gets nothing in front.
std::string PathOf(std::string_view name, const Places& places) {
  const std::string named = WithPlaces(name, places);
  // Tested on the name as written, not as filled in: a Windows directory such as D:\run does not
  // begin with a slash, and its files would otherwise get places.dir in front a second time.
  const bool placed = name.starts_with("/") || name.starts_with("{dir}") ||
                      name.starts_with("{chardev}") || name.starts_with("{portdir}");
  return placed ? named : places.dir + "/" + named;
}

// Returns an empty string when the run is as the case wants, else one message for each failure. It
// does not stop at the first, so a wrong status still comes with the missing lines that may
// explain it.
std::string JudgeCliRun(const CliCase& c, const Places& places, int status, const std::string& out,
                        const std::string& err) {
  std::ostringstream failure;
  if (status != c.status) failure << "status " << status << ", expected " << c.status << "\n";
  const std::vector<std::string> lines = LinesOf(out);
  size_t next = 0;
  // Expected lines must appear in order, with others allowed between. `next` moves on only after a
  // match, so one missing line does not fail those behind it: with a, b, c printed and a, x, c
  // expected, a is found at 0, x is reported, and the search for c starts at 1 again and succeeds
  // at 2. A line expected twice must be printed twice.
  for (const std::string_view expected : c.outLines) {
    const std::string line = WithPlaces(expected, places);
    size_t at = next;
    while (at < lines.size() && lines[at] != line) ++at;
    if (at == lines.size()) {
      failure << "no line \"" << line << "\" (in order) in the output\n";
    } else {
      next = at + 1;
    }
  }
  JudgeParts(failure, "standard output", out, c.outHas, c.outLacks, places);
  JudgeParts(failure, "standard error", err, c.errHas, c.errLacks, places);
  if (!failure.str().empty()) failure << "output:\n" << out << "error:\n" << err;
  return failure.str();
}

}  // namespace tolvane::cases
