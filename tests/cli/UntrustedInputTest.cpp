// Whatever a profile file holds and whatever bytes the module sends, the program ends with a
// named reason and an exit status, never an abort.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ReadWholeFile.h"
#include "SimulatedPort.h"

namespace tolvane::testing {
namespace {

using nlohmann::json;

// A profile this program reads; every case below spoils one thing in it.
json GoodProfile() {
  return json::parse(R"({"format": "tolvane-profile", "schema": 1, "model": "standard",
    "version": "Q386-V1.0", "keyOmitted": false,
    "settings": {"power": "High", "band": "2.4GHz", "bandwidth": "10M", "uart-baud": "115200",
                 "key": "off", "channel": "hopping", "mode": "p2p"}})");
}

// A value of every JSON type.
const std::vector<json> kEveryType{nullptr, 1, 1.5, true, "text", json::array(), json::object()};

struct BadProfile {
  std::string label;  // the row's name in the test's name
  std::string text;
  std::string named;  // the error names this
};

// A failing row shows its profile.
void PrintTo(const BadProfile& bad, std::ostream* out) {
  *out << bad.label;
}

// "integer", "float", "array", ... for the name of a row.
std::string KindOf(const json& value) {
  if (value.is_number_integer()) return "integer";
  if (value.is_number_float()) return "float";
  return value.type_name();
}

// Each field of the profile (settings' fields too) given each type it must not have.
std::vector<BadProfile> WrongTypes() {
  const json good = GoodProfile();
  std::vector<BadProfile> cases;
  for (const auto& field : good.items()) {
    for (const json& value : kEveryType) {
      if (value.type_name() == field.value().type_name()) continue;
      json bad = good;
      bad[field.key()] = value;
      cases.push_back({field.key() + "_as_" + KindOf(value), bad.dump(), field.key()});
    }
  }
  for (const auto& setting : good["settings"].items()) {
    for (const json& value : kEveryType) {
      if (value.is_string()) continue;
      json bad = good;
      bad["settings"][setting.key()] = value;
      cases.push_back(
          {"setting_" + setting.key() + "_as_" + KindOf(value), bad.dump(), setting.key()});
    }
  }
  return cases;
}

// Right types, wrong values; documents that are no profile at all.
std::vector<BadProfile> WrongValuesAndShapes() {
  const auto with = [](const std::string& field, const json& value) {
    json bad = GoodProfile();
    bad[field] = value;
    return bad.dump();
  };
  const auto withSetting = [](const std::string& setting, const json& value) {
    json bad = GoodProfile();
    bad["settings"][setting] = value;
    return bad.dump();
  };
  json noSettings = GoodProfile();
  noSettings.erase("settings");
  return {
      {"a_trace_format", with("format", "tolvane-trace"), "format"},
      {"schema_0", with("schema", 0), "schema"},
      {"schema_1_as_float", with("schema", 1.0), "schema"},
      {"schema_2", with("schema", 2), "schema"},
      {"schema_negative", with("schema", -1), "schema"},
      {"schema_beyond_64_bits", with("schema", 18446744073709551615ULL), "schema"},
      {"an_unknown_model", with("model", "big"), "model"},
      {"an_unknown_field", with("volume", 11), "volume"},
      {"power_by_number", withSetting("power", "3"), "power"},
      {"a_channel_of_no_plan", withSetting("channel", "9999"), "channel"},
      {"an_unknown_setting", withSetting("volume", "11"), "volume"},
      {"no_settings", noSettings.dump(), "settings"},
      {"an_array", "[1, 2]", "not a JSON object"},
      {"a_string", R"("tolvane-profile")", "not a JSON object"},
      {"a_number", "3", "not a JSON object"},
      {"a_setting_as_on_the_command_line", "power=High", "not JSON"},
      {"nothing", "", "not JSON"},
      {"cut_short", R"({"format": "tolvane-profile", "schema": 1, "settings": {})", "not JSON"},
      {"no_UTF_8", "{\"format\": \"tolvane-profile\", \"version\": \"\xff\"}", "not JSON"},
  };
}

class MalformedProfile : public ::testing::Test {
 protected:
  void SetUp() override { module_ = ports_.Start({}); }

  // Applies `path`: status 2, the error names `named`, the module heard nothing.
  void ExpectRefused(const std::string& path, const std::string& named, const std::string& what) {
    const CliResult result = ports_.Run({"apply", "--port", "com2000", "--baud", "115200", path});
    EXPECT_EQ(result.status, 2) << what << ": " << result.err;
    EXPECT_NE(result.err.find(named), std::string::npos) << what << ": " << result.err;
    EXPECT_NE(result.err.find("nothing was sent"), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("internal error"), std::string::npos) << result.err;
  }

  void ExpectRefusedText(const BadProfile& bad) {
    const std::string path = ports_.runtimeDir() + "/bad.json";
    { std::ofstream(path, std::ios::binary | std::ios::trunc) << bad.text; }
    ExpectRefused(path, bad.named, bad.text);
  }

  SimulatedPorts ports_;
  ModuleSimulator* module_ = nullptr;
};

// One run of the program a row, so that the rows run side by side.
class MalformedProfileRow : public MalformedProfile,
                            public ::testing::WithParamInterface<BadProfile> {};

std::string RowName(const ::testing::TestParamInfo<BadProfile>& row) {
  std::string name = row.param.label;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

TEST_P(MalformedProfileRow, IsNamedAndNothingIsSent) {
  ASSERT_NE(module_, nullptr);
  ExpectRefusedText(GetParam());
  EXPECT_TRUE(module_->commandsReceived().empty());
}

INSTANTIATE_TEST_SUITE_P(AFieldOfTheWrongType, MalformedProfileRow,
                         ::testing::ValuesIn(WrongTypes()), RowName);
INSTANTIATE_TEST_SUITE_P(AWrongValueOrNoProfileAtAll, MalformedProfileRow,
                         ::testing::ValuesIn(WrongValuesAndShapes()), RowName);

TEST_F(MalformedProfile, AFileThatIsNotARegularFileOrTooLargeIsRefusedWithoutWaiting) {
  ASSERT_NE(module_, nullptr);
  const std::string directory = ports_.runtimeDir() + "/profile.d";
  std::filesystem::create_directory(directory);
  ExpectRefused(directory, "not a regular file", "a directory");
  // Nobody writes into the FIFO: opening it must not wait for a writer.
  const std::string fifo = ports_.runtimeDir() + "/profile.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ExpectRefused(fifo, "not a regular file", "a FIFO");
  // A valid profile padded with spaces beyond any real profile's size.
  const std::string large = ports_.runtimeDir() + "/large.json";
  { std::ofstream(large) << GoodProfile().dump() << std::string(64 * 1024, ' '); }
  ExpectRefused(large, "larger than", "a large file");
  ExpectRefused(ports_.runtimeDir() + "/missing.json", "cannot read", "a missing file");
  EXPECT_TRUE(module_->commandsReceived().empty());
}

// The standard model's version answer with line noise that is no UTF-8 ahead of it, and a
// control byte and a backslash after it.
const std::string kNoisyVersion = "\xff~#\x80*TLV-A200 V2.3.7\x01\\";
// ...and in JSON, each byte that is no UTF-8 replaced by U+FFFD.
const std::string kNoisyVersionInJson = "\uFFFD~#\uFFFD*TLV-A200 V2.3.7\x01\\";

class NoisyVersion : public ::testing::Test {
 protected:
  void SetUp() override { module_ = ports_.Start({}, {.versionText = kNoisyVersion}); }

  CliResult Read(bool asJson) {
    std::vector<std::string> args{"read", "--port", "com2000", "--baud", "115200"};
    if (asJson) args.push_back("--json");
    return ports_.Run(args);
  }

  SimulatedPorts ports_;
  ModuleSimulator* module_ = nullptr;
};

TEST_F(NoisyVersion, TextOutputShowsTheBytesEscaped) {
  ASSERT_NE(module_, nullptr);
  const CliResult read = Read(false);
  EXPECT_EQ(read.status, 0) << read.err;
  EXPECT_NE(read.out.find("\\xFF~#\\x80*TLV-A200 V2.3.7\\x01\\\\\n"), std::string::npos)
      << read.out;
  EXPECT_EQ(read.out.find('\xff'), std::string::npos);
  EXPECT_EQ(read.out.find('\x01'), std::string::npos);
}

TEST_F(NoisyVersion, JsonIsValidWithInvalidBytesReplaced) {
  ASSERT_NE(module_, nullptr);
  const CliResult read = Read(true);
  EXPECT_EQ(read.status, 0) << read.err;
  const json shown = json::parse(read.out, nullptr, false);
  ASSERT_FALSE(shown.is_discarded()) << read.out;
  EXPECT_TRUE(shown["version"].get<std::string>().ends_with(kNoisyVersionInJson)) << read.out;
  EXPECT_EQ(shown["settings"]["power"]["value"], "Middle");
}

TEST_F(NoisyVersion, ASavedProfileIsValidJsonThatApplyReadsBack) {
  ASSERT_NE(module_, nullptr);
  const std::string profile = ports_.runtimeDir() + "/noisy.json";
  const CliResult save = ports_.Run({"save", "--port", "com2000", "--baud", "115200", profile});
  ASSERT_EQ(save.status, 0) << save.err;
  const json saved = json::parse(ReadWholeFile(profile), nullptr, false);
  ASSERT_FALSE(saved.is_discarded()) << ReadWholeFile(profile);
  EXPECT_TRUE(saved["version"].get<std::string>().ends_with(kNoisyVersionInJson));
  const CliResult apply = ports_.Run({"apply", "--port", "com2000", "--baud", "115200", profile});
  EXPECT_EQ(apply.status, 0) << apply.err;
}

}  // namespace
}  // namespace tolvane::testing
