// verify, apply --dry-run and profiles through standard input and output, against simulated
// modules: what is compared, and that neither sends a setting.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "SimulatedPort.h"

namespace tolvane::testing {
namespace {

using nlohmann::json;

// Runs the command line program against simulators that each test starts for itself, and judges it
// by exit status, exact output and the state the simulator is left in. Profiles are built as JSON
// text and fed to standard input, or taken from one run's standard output and passed to the next.
// The helpers fix the port and rate, so a test that uses them needs its module on com2000 at
// 115200. Exit statuses are told apart throughout: 0 for success or a match, 1 for a difference or
// a module that does not answer, 2 for a request or profile that is refused.
const std::vector<std::string> kLink{"--port", "com2000", "--baud", "115200"};

// Puts the link options right after the subcommand, so args must hold at least that one word; more
// goes to the very end. Command({"verify", "-"}, {"--with-key"}) gives verify --port com2000
// --baud 115200 - --with-key.
std::vector<std::string> Command(std::vector<std::string> args,
                                 const std::vector<std::string>& more) {
  args.insert(args.begin() + 1, kLink.begin(), kLink.end());
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// Wraps the settings in the envelope of format and schema. Tests that want a malformed document
// pass raw text instead.
std::string Profile(const json& settings) {
  return json{{"format", "tolvane-profile"}, {"schema", 1}, {"settings", settings}}.dump();
}

// Takes a plain function pointer, so a lambda given here cannot capture anything.
ModuleSettings With(void (*change)(ModuleSettings&)) {
  ModuleSettings settings;
  change(settings);
  return settings;
}

// One row of the verify table. A null arrange leaves the module at its defaults, and out is
// compared character for character, so the column padding in it counts.
struct VerifyCase {
  std::string name;
  // What differs from the simulator's defaults (Middle, 2.4GHz, 20M, 115200, off, p2p).
  void (*arrange)(ModuleSettings&);
  json profile;  // the profile's settings
  std::vector<std::string> options;
  int status;
  std::string out;  // standard output, whole
};

// Verify counts only the settings the profile names, so the total in the first line follows the
// profile and not the module. A difference ends with status 1 and lists just the rows that differ.
TEST(Verify, ListsEachSettingTheModuleDoesNotHaveAndSendsNoSetting) {
  const json all = {{"power", "Middle"},     {"band", "2.4GHz"}, {"bandwidth", "20M"},
                    {"uart-baud", "115200"}, {"key", "off"},     {"channel", "hopping"},
                    {"mode", "p2p"}};
  const std::vector<VerifyCase> cases{
      {"every setting alike", nullptr, all, {}, 0, "com2000 matches the profile (7 settings)\n"},
      {"a part of the settings alike",
       nullptr,
       {{"power", "Middle"}},
       {},
       0,
       "com2000 matches the profile (1 setting)\n"},
      {"power and channel differ",
       ([](ModuleSettings& s) {
         // Power 3 reads as High and differs from Middle, and the fixed channel 24215 is shown as
         // 2421 against hopping. Bandwidth code 3 is the profile's 10M, so it counts in the total
         // but gets no row: 2 of 3.
         s.power = 3;
         s.bandwidthCode = 3;
         s.fixedMode = true;
         s.fixedChannel = 24215;
       }),
       {{"power", "Middle"}, {"bandwidth", "10M"}, {"channel", "hopping"}},
       {},
       1,
       "com2000 differs from the profile in 2 of 3 settings\n"
       "SETTING    MODULE         PROFILE\n"
       "power      High           Middle\n"
       "channel    2421           hopping\n"},
      {"codes masked",
       ([](ModuleSettings& s) { s.key = "482913"; }),
       {{"key", "777777"}},
       {},
       1,
       "com2000 differs from the profile in 1 of 1 setting\n"
       "SETTING    MODULE         PROFILE\n"
       "key        ******         ******\n"},
      {"codes shown",
       ([](ModuleSettings& s) { s.key = "482913"; }),
       {{"key", "777777"}},
       {"--with-key"},
       1,
       "com2000 differs from the profile in 1 of 1 setting\n"
       "SETTING    MODULE         PROFILE\n"
       "key        482913         777777\n"},
      {"encryption off against a code",
       nullptr,
       {{"key", "482913"}},
       {},
       1,
       "com2000 differs from the profile in 1 of 1 setting\n"
       "SETTING    MODULE         PROFILE\n"
       "key        off            ******\n"},
      {"a unit without working modes",
       ([](ModuleSettings& s) { s.model = ModuleModel::Ground; }),
       {{"mode", "p2p"}},
       {},
       1,
       "com2000 differs from the profile in 1 of 1 setting\n"
       "SETTING    MODULE         PROFILE\n"
       "mode       not supported  p2p\n"},
  };
  // Each row gets its own ports and simulator, so nothing one case sends or changes can reach the
  // next.
  for (const VerifyCase& c : cases) {
    SCOPED_TRACE(c.name);
    ModuleSettings settings;
    if (c.arrange != nullptr) c.arrange(settings);
    SimulatedPorts ports;
    ModuleSimulator* module = ports.Start(settings);
    ASSERT_NE(module, nullptr);
    const std::string path = ports.runtimeDir() + "/profile.json";
    const CliResult result = ports.Run(Command({"verify", "-"}, c.options), Profile(c.profile));
    EXPECT_EQ(result.status, c.status) << result.err;
    EXPECT_EQ(result.out, c.out);
    EXPECT_TRUE(SetCommandsHeard(*module).empty());
    EXPECT_FALSE(module->configMode());
    // The module must still equal what it was started with, whether or not the profile matched.
    EXPECT_EQ(module->settings(), settings);
  }
}

TEST(Verify, AProfileWithoutTheCodeLeavesItUncomparedAndSaysSo) {
  SimulatedPorts ports;
  // The module has a code, but save runs without --with-key, so the profile carries six of the
  // seven settings.
  ASSERT_NE(ports.Start(With([](ModuleSettings& s) { s.key = "482913"; })), nullptr);
  const CliResult saved = ports.Run(Command({"save", "-"}, {}));
  ASSERT_EQ(saved.status, 0) << saved.err;
  const CliResult result = ports.Run(Command({"verify", "-"}, {}), saved.out);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "com2000 matches the profile (6 settings)\n");
  // The notice goes to standard error, which leaves the exact text expected on standard output
  // undisturbed.
  EXPECT_NE(result.err.find("not compared"), std::string::npos) << result.err;
}

TEST(Verify, AModuleThatCannotBeReadOrAProfileThatCannotBeReadFails) {
  SimulatedPorts ports;
  ModuleSimulator* module = ports.Start({}, {.silent = true});
  ASSERT_NE(module, nullptr);
  // This profile is valid, so the failure can only come from the module that stays silent.
  const std::string profile = Profile({{"power", "High"}});
  const CliResult silent = ports.Run(Command({"verify", "-"}, {}), profile);
  EXPECT_EQ(silent.status, 1);
  EXPECT_NE(silent.err.find("did not answer at 115200 baud"), std::string::npos) << silent.err;

  const CliResult notJson = ports.Run(Command({"verify", "-"}, {}), "power=High");
  EXPECT_EQ(notJson.status, 2);
  EXPECT_NE(notJson.err.find("standard input is not JSON"), std::string::npos) << notJson.err;
  // The module is still silent here, so status 2 rather than 1 shows that the profile's fault is
  // the one reported.
  const CliResult tooLarge =
      ports.Run(Command({"verify", "-"}, {}), Profile({{"power", std::string(70000, 'x')}}));
  EXPECT_EQ(tooLarge.status, 2);
  EXPECT_NE(tooLarge.err.find("standard input is larger than a profile can be"), std::string::npos)
      << tooLarge.err;
  // The runs above may already have sent commands, so the count is compared before and after
  // instead of being expected to be zero.
  const size_t heard = module->commandsReceived().size();
  // An empty array is valid JSON but no profile, which takes this past the syntax check that
  // "power=High" fails.
  EXPECT_EQ(ports.Run(Command({"apply", "-"}, {}), "[]").status, 2);
  EXPECT_EQ(module->commandsReceived().size(), heard) << "a bad profile sends nothing";
}

TEST(DryRun, SaysWhatApplyWouldChangeAndSendsNoSetting) {
  SimulatedPorts ports;
  ModuleSimulator* module = ports.Start({});
  ASSERT_NE(module, nullptr);
  // Band already has the module's value, so 4 of 5 would change. The rows expected below follow
  // the program's own order, not the order written here, and the code is masked.
  const std::string profile = Profile({{"power", "High"},
                                       {"band", "2.4GHz"},
                                       {"bandwidth", "10M"},
                                       {"channel", "2421"},
                                       {"key", "482913"}});
  const CliResult result = ports.Run(Command({"apply", "--dry-run", "-"}, {}), profile);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out,
            "com2000: apply would change 4 of 5 settings\n"
            "band       unchanged    2.4GHz\n"
            "bandwidth  would change 20M -> 10M\n"
            "power      would change Middle -> High\n"
            "key        would change off -> ******\n"
            "channel    would change hopping -> 2421\n");
  // These checks must come before the real apply below, which does send settings to this same
  // module.
  EXPECT_TRUE(SetCommandsHeard(*module).empty());
  EXPECT_FALSE(module->configMode());
  EXPECT_EQ(module->settings(), ModuleSettings{});

  // What the dry run promised is what apply does.
  const CliResult apply = ports.Run(Command({"apply", "--json", "-"}, {}), profile);
  EXPECT_EQ(apply.status, 0) << apply.err;
  // With exceptions off, a parse failure gives a discarded value, which the is_object check turns
  // into a readable test failure.
  const json applied = json::parse(apply.out, nullptr, false);
  ASSERT_TRUE(applied.is_object()) << apply.out;
  std::vector<std::string> changed;
  for (const json& row : applied["changes"]) {
    if (row["outcome"] == "changed") changed.push_back(row["setting"]);
  }
  // Band is absent because it was unchanged; the other four come in the order the dry run listed
  // them.
  EXPECT_EQ(changed, (std::vector<std::string>{"bandwidth", "power", "key", "channel"}));
}

// The module starts on a fixed channel, 24115, which a profile writes as 2411. Whether that
// channel exists depends on the bandwidth the same profile asks for, so the two settings have to
// be judged together.
TEST(DryRun, AChannelTheNewPlanLacksIsRefusedAndOneItMovesIsSentAgain) {
  SimulatedPorts ports;
  ModuleSimulator* module = ports.Start(With([](ModuleSettings& s) {
    s.bandwidthCode = 1;  // 3 MHz: the narrow row, as 5 MHz
    s.fixedMode = true;
    s.fixedChannel = 24115;
  }));
  ASSERT_NE(module, nullptr);
  const CliResult refused = ports.Run(Command({"apply", "--dry-run", "--json", "-"}, {}),
                                      Profile({{"bandwidth", "20M"}, {"channel", "2411"}}));
  EXPECT_EQ(refused.status, 2) << "2411 is no channel at 20M";
  EXPECT_NE(refused.err.find("apply would send nothing"), std::string::npos) << refused.err;
  // Even a refusal prints a JSON object on standard output, with the reason under "error", besides
  // the message on standard error.
  const json refusal = json::parse(refused.out, nullptr, false);
  ASSERT_TRUE(refusal.is_object()) << refused.out;
  EXPECT_NE(refusal.value("error", "").find("2411 is no channel of 2.4GHz at 20M"),
            std::string::npos)
      << refused.out;

  // At 5M channel 2411 exists, so the profile is accepted. The channel keeps its name, yet its row
  // says would-resend and not unchanged, because the bandwidth changes under it.
  const CliResult moved = ports.Run(Command({"apply", "--dry-run", "--json", "-"}, {}),
                                    Profile({{"bandwidth", "5M"}, {"channel", "2411"}}));
  EXPECT_EQ(moved.status, 0) << moved.err;
  const json rows = json::parse(moved.out, nullptr, false)["changes"];
  ASSERT_EQ(rows.size(), 2u) << moved.out;
  EXPECT_EQ(rows[0]["outcome"], "would-change");
  EXPECT_EQ(rows[1]["setting"], "channel");
  EXPECT_EQ(rows[1]["outcome"], "would-resend");
  // Covers both dry runs, the refused one and the accepted one, since they share this module.
  EXPECT_TRUE(SetCommandsHeard(*module).empty());
}

// The source differs from the defaults in power, bandwidth, code, channel and working mode, so the
// target can only end up equal if each of these travels through the profile.
TEST(StandardStreams, SaveToStandardOutputThenApplyFromStandardInputCopiesAModule) {
  SimulatedPorts ports;
  ModuleSettings source;
  source.power = 3;
  source.bandwidthCode = 3;
  source.key = "482913";
  source.fixedMode = true;
  source.fixedChannel = 24215;
  source.workMode = 3;
  ModuleSimulator* from = ports.Start(source, {}, 2000);
  ModuleSimulator* to = ports.Start({}, {}, 2001);
  ASSERT_TRUE(from && to);
  // Arguments are spelled out because two ports are in play and Command names only com2000.
  // Without --with-key the code would stay behind and the two modules would differ.
  const CliResult saved =
      ports.Run({"save", "--port", "com2000", "--baud", "115200", "--with-key", "-"});
  ASSERT_EQ(saved.status, 0) << saved.err;
  const json profile = json::parse(saved.out, nullptr, false);
  // Any other text on standard output would make the parse fail, so this also proves that nothing
  // is printed beside the profile.
  ASSERT_TRUE(profile.is_object()) << "standard output holds the profile alone: " << saved.out;
  EXPECT_EQ(profile["settings"]["key"], "482913");

  const CliResult applied =
      ports.Run({"apply", "--port", "com2001", "--baud", "115200", "-"}, saved.out);
  EXPECT_EQ(applied.status, 0) << applied.out << applied.err;
  EXPECT_EQ(to->settings(), from->settings());
  const CliResult verified =
      ports.Run({"verify", "--port", "com2001", "--baud", "115200", "-"}, saved.out);
  EXPECT_EQ(verified.status, 0) << verified.out << verified.err;
}

// Standard output holds one profile alone, or nothing at all.
TEST(StandardStreams, SaveToStandardOutputRefusesJsonOrSeveralPortsBesideIt) {
  SimulatedPorts ports;
  ModuleSimulator* module = ports.Start({});
  ASSERT_NE(module, nullptr);
  // Pairs the arguments with a part of the message expected on standard error.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
      {Command({"save", "--json", "-"}, {}), "--json and FILE -"},
      {{"save", "--port", "com2000", "--port", "com2001", "--baud", "115200", "-"},
       "name one port"},
  };
  for (const auto& [args, says] : cases) {
    const CliResult result = ports.Run(args);
    EXPECT_EQ(result.status, 2) << says;
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(says), std::string::npos) << result.err;
  }
  // Both refusals come before anything is sent to the module, not even a command that reads.
  EXPECT_TRUE(module->commandsReceived().empty());
}

}  // namespace
}  // namespace tolvane::testing
