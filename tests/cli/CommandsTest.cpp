// Every command against simulated modules of every model, run as a separate program.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ReadWholeFile.h"
#include "SimulatedPort.h"

namespace tolvane::testing {
namespace {

using nlohmann::json;

// With exceptions turned off, text that is not JSON comes back as a discarded value instead of
// throwing. That value is no object, so a caller can test is_object() and print the raw output on
// failure.
json Parse(const std::string& text) {
  return json::parse(text, nullptr, false);
}

// The two other models, Ground and Legacy, have no working mode to read or set; a read reports
// their mode as unsupported.
bool HasWorkModes(ModuleModel model) {
  return model == ModuleModel::Standard || model == ModuleModel::Compact;
}

class EveryModel : public ::testing::TestWithParam<ModuleModel> {
 protected:
  // A module far from the defaults: 800 MHz (the compact model's band cannot change, so it
  // keeps 2.4 GHz), 10 MHz, fixed on the row's second channel, encrypted, repeater, 57600.
  static ModuleSettings Source(ModuleModel model) {
    ModuleSettings s;
    s.model = model;
    s.power = 3;
    // Band code 3 is 2.4 GHz and 1 is 800 MHz. The fixed channel below has to lie in the same
    // band, so both choices depend on the model.
    s.band = model == ModuleModel::Compact ? 3 : 1;
    s.bandwidthCode = 3;
    s.uartBaud = 57600;
    s.key = "482913";
    s.fixedMode = true;
    // The value carries one digit more than the row the program shows: 24615 is shown as channel
    // 2461 and 8210 as 821.
    s.fixedChannel = model == ModuleModel::Compact ? 24615 : 8210;
    s.workMode = 3;
    return s;
  }
  // Another module of the same model with other settings.
  static ModuleSettings Target(ModuleModel model) {
    ModuleSettings s;
    s.model = model;
    s.power = 1;
    s.band = 3;
    s.bandwidthCode = 5;
    s.uartBaud = 115200;
    // The test ends by comparing the two modules' whole settings. Apply cannot change the mode of
    // a unit without working modes, so it must start out equal to the source's 3; a module with
    // modes starts at 1, so that apply has to change it.
    s.workMode = HasWorkModes(model) ? 1 : 3;  // a unit without working modes keeps its own
    return s;
  }
  SimulatedPorts ports_;
};

// Takes one module's settings through detect, read, save and apply to a second module. The result
// is judged twice: in the simulators' own settings, and in what the program reads back.
TEST_P(EveryModel, DetectReadSaveAndApplyMakeASecondModuleIdentical) {
  const ModuleModel model = GetParam();
  ModuleSimulator* source = ports_.Start(Source(model), {}, 2000);
  ModuleSimulator* target = ports_.Start(Target(model), {}, 2001);
  ASSERT_TRUE(source && target);

  // No rate is passed here, so detect has to find the 57600 itself; the later commands on this
  // port name it.
  const CliResult detect = ports_.Run({"detect", "--port", "com2000"});
  EXPECT_EQ(detect.status, 0) << detect.err;
  EXPECT_EQ(detect.out, "com2000 57600\n");
  EXPECT_FALSE(source->configMode()) << "detect leaves configuration mode";

  const CliResult read =
      ports_.Run({"read", "--port", "com2000", "--baud", "57600", "--json", "--with-key"});
  EXPECT_EQ(read.status, 0) << read.err;
  const json shown = Parse(read.out);
  // Subscripting a value that is not an object would throw, so unreadable output has to stop the
  // test here, with the text shown.
  ASSERT_TRUE(shown.is_object()) << read.out;
  EXPECT_EQ(shown["model"], model == ModuleModel::Compact ? "compact" : "standard");
  EXPECT_NE(shown["version"].get<std::string>().find(std::string(VersionText(model))),
            std::string::npos);
  const json& settings = shown["settings"];
  EXPECT_EQ(settings["power"]["value"], "High");
  EXPECT_EQ(settings["band"]["value"], model == ModuleModel::Compact ? "2.4GHz" : "800MHz");
  EXPECT_EQ(settings["bandwidth"]["value"], "10M");
  EXPECT_EQ(settings["uart-baud"]["value"], "57600");
  EXPECT_EQ(settings["key"]["value"], "482913");
  EXPECT_EQ(settings["channel"]["value"], model == ModuleModel::Compact ? "2461" : "821");
  // The shown value drops the last digit, so the full channel value is checked too: 2461 alone
  // would not tell 24615 from 24610.
  EXPECT_EQ(settings["channel"]["channelValue"], model == ModuleModel::Compact ? 24615 : 8210);
  if (HasWorkModes(model)) {
    EXPECT_EQ(settings["mode"]["value"], "repeater");
  } else {
    // A setting the model lacks does not spoil the read: the exit status above is still 0, and the
    // module's refusal is kept in the setting's log.
    EXPECT_EQ(settings["mode"]["status"], "unsupported");
    EXPECT_NE(settings["mode"]["log"].get<std::string>().find("Get Working Mode ERROR"),
              std::string::npos);
  }

  const std::string profile = ports_.runtimeDir() + "/module.json";
  // Without --with-key the profile would leave out the code, and the second module could not end
  // up equal to the first.
  const CliResult save =
      ports_.Run({"save", "--port", "com2000", "--baud", "57600", "--with-key", profile});
  EXPECT_EQ(save.status, 0) << save.err;

  // The second module is still at its own 115200 when apply starts; the profile then moves it to
  // 57600.
  const CliResult apply = ports_.Run({"apply", "--port", "com2001", "--baud", "115200", profile});
  EXPECT_EQ(apply.status, 0) << apply.out << apply.err;
  // Compares the simulators directly, so a mistake the program made alike in writing and reading
  // could not hide.
  EXPECT_EQ(target->settings(), source->settings());

  // Read back through the program as well, at the rate the profile gave the second module.
  const CliResult readBack =
      ports_.Run({"read", "--port", "com2001", "--baud", "57600", "--json", "--with-key"});
  EXPECT_EQ(readBack.status, 0) << readBack.err;
  // The whole settings objects are compared, including the status and log of a mode that is
  // unsupported.
  EXPECT_EQ(Parse(readBack.out)["settings"], settings);
}

// GoogleTest builds the test names from these strings, so ModelName must give each model a
// distinct name without spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Models, EveryModel,
                         ::testing::Values(ModuleModel::Standard, ModuleModel::Compact,
                                           ModuleModel::Ground, ModuleModel::Legacy),
                         [](const auto& model) { return std::string(ModelName(model.param)); });

class OneModule : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so the tests can use module_
  // without checking it for null.
  void SetUp() override {
    module_ = ports_.Start(ModuleSettings{});  // Middle, 2.4 GHz, 20 MHz, hopping, 115200
    ASSERT_NE(module_, nullptr);
  }
  // The rate is fixed at 115200. Once a test has moved the module to another rate, it must call
  // ports_.Run with the new one instead.
  CliResult Set(std::vector<std::string> words) {
    std::vector<std::string> args{"set", "--port", "com2000", "--baud", "115200"};
    args.insert(args.end(), words.begin(), words.end());
    return ports_.Run(args);
  }
  SimulatedPorts ports_;
  ModuleSimulator* module_ = nullptr;
};

TEST_F(OneModule, SetSendsOnlyWhatDiffersAndReportsEachSetting) {
  const CliResult result = Set({"power=High", "band=2.4GHz", "mode=tx"});
  EXPECT_EQ(result.status, 0) << result.err;
  // The band already is 2.4 GHz, so no band command is expected; power and mode give one command
  // each, in this order.
  EXPECT_EQ(SetCommandsHeard(*module_), (std::vector<std::string>{"AT^SPWR=3", "AT^SSMOD=2"}));
  EXPECT_NE(result.out.find("band       unchanged 2.4GHz"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("power      changed   Middle -> High"), std::string::npos);
  EXPECT_NE(result.out.find("mode       changed   p2p -> tx"), std::string::npos);
  EXPECT_EQ(module_->settings().power, 3);
  EXPECT_EQ(module_->settings().workMode, 2);
}

TEST_F(OneModule, SetWithOneInvalidValueSendsNothing) {
  const CliResult result = Set({"power=High", "bandwidth=7M", "key=482913"});
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find("invalid bandwidth"), std::string::npos) << result.err;
  // Both lists must be empty: the bad bandwidth is found before anything goes out at any rate, so
  // not even a query is heard, and the valid power and key are held back too.
  EXPECT_TRUE(module_->commandsReceived().empty());
  EXPECT_TRUE(module_->commandsAtWrongRate().empty());
}

TEST_F(OneModule, AChannelOutsideThePlanInForceChangesNothing) {
  // 2421 belongs to 2.4 GHz at 10 MHz; the module stays at 20 MHz.
  const CliResult result = Set({"power=High", "channel=2421"});
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find("2421 is no channel of 2.4GHz at 20M"), std::string::npos)
      << result.err;
  // Only set commands are ruled out here. The message names a band and bandwidth that the command
  // line did not give, so the module may well have been queried first.
  EXPECT_TRUE(SetCommandsHeard(*module_).empty());
  // With the bandwidth changed in the same command it fits.
  const CliResult fits = Set({"bandwidth=10M", "channel=2421"});
  // The channel is judged by the bandwidth the same command asks for. 2421 is then stored as
  // 24215, and naming a channel takes the module from hopping to fixed mode.
  EXPECT_EQ(fits.status, 0) << fits.out << fits.err;
  EXPECT_TRUE(module_->settings().fixedMode);
  EXPECT_EQ(module_->settings().fixedChannel, 24215);
}

TEST_F(OneModule, AUartRateChangeGoesLastAndTheModuleIsConfirmedAtTheNewRate) {
  const CliResult result = Set({"uart-baud=9600", "power=Low"});
  EXPECT_EQ(result.status, 0) << result.err;
  // The rate was named first but is sent last: after it the module listens at 9600, and a power
  // command still sent at 115200 would not be understood.
  EXPECT_EQ(SetCommandsHeard(*module_), (std::vector<std::string>{"AT^SPWR=1", "AT^SBR=9600"}));
  EXPECT_NE(result.out.find("uart-baud  changed   115200 -> 9600"), std::string::npos);
  // The read back after the change went out at the new rate and was understood.
  EXPECT_EQ(module_->commandsReceived().back(), "ATE");
  EXPECT_EQ(module_->settings().uartBaud, 9600);
  const CliResult read = ports_.Run({"read", "--port", "com2000", "--baud", "9600"});
  EXPECT_EQ(read.status, 0);
}

TEST_F(OneModule, AProfileKeepsTheCodeOnlyWhenAskedAndThenOnlyForItsOwner) {
  ModuleSettings encrypted;
  encrypted.key = "482913";
  module_->SetSettings(encrypted);
  const std::string plain = ports_.runtimeDir() + "/plain.json";
  const CliResult save = ports_.Run({"save", "--port", "com2000", "--baud", "115200", plain});
  EXPECT_EQ(save.status, 0) << save.err;
  EXPECT_NE(save.err.find("--with-key"), std::string::npos);
  const std::string plainText = ReadWholeFile(plain);
  // Searches the raw text, so the code may not turn up under any other name either.
  EXPECT_EQ(plainText.find("482913"), std::string::npos) << plainText;
  const json saved = Parse(plainText);
  EXPECT_EQ(saved["schema"], 1);
  EXPECT_EQ(saved["keyOmitted"], true);
  EXPECT_FALSE(saved["settings"].contains("key"));

  // A file that was readable by everyone loses that once it holds a code.
  const std::string secret = ports_.runtimeDir() + "/secret.json";
  { std::ofstream(secret) << "{}"; }
  ::chmod(secret.c_str(), 0644);
  const CliResult withKey =
      ports_.Run({"save", "--port", "com2000", "--baud", "115200", "--with-key", secret});
  EXPECT_EQ(withKey.status, 0) << withKey.err;
  EXPECT_EQ(Parse(ReadWholeFile(secret))["settings"]["key"], "482913");
  struct stat st {};
  ASSERT_EQ(::stat(secret.c_str(), &st), 0);
  // The mask drops the file type bits and leaves the permissions, which must have shrunk from 0644
  // to owner read and write.
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // Applying the profile without a code leaves the module's code as it is.
  ModuleSettings other;
  // Both code and power differ from the saved profile: the power must return to the profile's
  // value, which proves that apply did work, while the code must stay 777777.
  other.key = "777777";
  other.power = 1;
  module_->SetSettings(other);
  const CliResult apply = ports_.Run({"apply", "--port", "com2000", "--baud", "115200", plain});
  EXPECT_EQ(apply.status, 0) << apply.err;
  EXPECT_EQ(module_->settings().power, encrypted.power);
  EXPECT_EQ(module_->settings().key, "777777");
}

TEST_F(OneModule, AProfileThisProgramCannotReadSendsNothing) {
  // Each profile fails for a different reason, paired with the words standard error must contain:
  // schema number, value, setting name, missing format, and text that is no JSON.
  const std::vector<std::pair<std::string, std::string>> cases{
      {R"({"format": "tolvane-profile", "schema": 2, "settings": {}})", "schema 2"},
      {R"({"format": "tolvane-profile", "schema": 1, "settings": {"power": "Max"}})",
       "invalid power"},
      {R"({"format": "tolvane-profile", "schema": 1, "settings": {"volume": "11"}})",
       "unknown setting"},
      {R"({"schema": 1, "settings": {}})", "not a module profile"},
      {"power=High", "not JSON"},
  };
  const std::string path = ports_.runtimeDir() + "/bad.json";
  for (const auto& [text, cause] : cases) {
    { std::ofstream(path) << text; }
    const CliResult result = ports_.Run({"apply", "--port", "com2000", "--baud", "115200", path});
    EXPECT_EQ(result.status, 2) << text;
    EXPECT_NE(result.err.find(cause), std::string::npos) << text << ": " << result.err;
  }
  // Checked once after the loop, since the module's record covers all the profiles tried.
  EXPECT_TRUE(module_->commandsReceived().empty());
}

TEST_F(OneModule, DetectWithoutAPortScansEveryPortThatCanBeOpened) {
  // Moves the module off its default 115200, so a detect that merely assumed the default would
  // fail.
  module_->SetSettings([] {
    ModuleSettings s;
    s.uartBaud = 38400;
    return s;
  }());
  const CliResult result = ports_.Run({"detect"});
  EXPECT_EQ(result.status, 0) << result.err;
  // Searched for rather than compared whole, so lines for other ports do not matter.
  EXPECT_NE(result.out.find("com2000 38400\n"), std::string::npos) << result.out;
  // Before anything is sent, standard error names the ports "+++" goes to; a port named on
  // the command line needs no such word.
  EXPECT_EQ(result.err.rfind("tolvane-config detect: sending \"+++\" to ", 0), 0u) << result.err;
  EXPECT_NE(result.err.find("com2000"), std::string::npos) << result.err;
  const CliResult named = ports_.Run({"detect", "--port", "com2000"});
  EXPECT_EQ(named.status, 0) << named.err;
  EXPECT_EQ(named.err.find("+++"), std::string::npos) << named.err;
}

}  // namespace
}  // namespace tolvane::testing
