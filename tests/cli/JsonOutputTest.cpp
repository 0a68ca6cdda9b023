// The JSON documents every command prints: each carries "schema": 1, and each has the shape
// and the fixed values of its example in docs/json-output.md, run as the example says against
// a simulated module of the simulator's default settings.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "JsonCapture.h"
#include "SimulatedPort.h"
#include "TempDir.h"

namespace tolvane::testing {
namespace {

using nlohmann::ordered_json;

// A command line of the document and the JSON shown after it; a block without a command line
// before it is the profile the examples' commands are given.
struct DocExample {
  std::vector<std::string> args;  // without the program's name
  std::string json;
};

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Every ```json block of the document with the last "$ tolvane-config ..." line before it.
std::vector<DocExample> ExamplesOf(const std::string& path) {
  std::ifstream in(path);
  std::vector<DocExample> examples;
  std::vector<std::string> command;
  std::string line;
  constexpr std::string_view kPrompt = "$ tolvane-config ";
  while (std::getline(in, line)) {
    if (line.rfind(kPrompt, 0) == 0) command = Words(line.substr(kPrompt.size()));
    if (line != "```json") continue;
    DocExample example{command, {}};
    while (std::getline(in, line) && line != "```") example.json += line + "\n";
    examples.push_back(example);
    command.clear();
  }
  return examples;
}

// Values that differ from one run to the next: only their type must match.
const std::set<std::string> kVaryingFields{"device", "file"};

// Where the program's document differs in shape or fixed value from the example; empty when
// it does not.
std::string Mismatch(const ordered_json& shown, const ordered_json& example,
                     const std::string& where) {
  if (shown.type() != example.type()) {
    return where + ": " + shown.type_name() + " where the example has " + example.type_name();
  }
  if (example.is_object()) {
    for (const auto& item : example.items()) {
      if (!shown.contains(item.key())) return where + "/" + item.key() + ": missing";
      if (kVaryingFields.count(item.key()) != 0 &&
          shown[item.key()].type() == item.value().type()) {
        continue;
      }
      const std::string inner = Mismatch(shown[item.key()], item.value(), where + "/" + item.key());
      if (!inner.empty()) return inner;
    }
    for (const auto& item : shown.items()) {
      if (!example.contains(item.key())) return where + "/" + item.key() + ": not in the example";
    }
    return {};
  }
  if (example.is_array()) {
    if (shown.size() != example.size()) {
      return where + ": " + std::to_string(shown.size()) + " items, the example " +
             std::to_string(example.size());
    }
    for (size_t i = 0; i < example.size(); ++i) {
      const std::string inner = Mismatch(shown[i], example[i], where + "/" + std::to_string(i));
      if (!inner.empty()) return inner;
    }
    return {};
  }
  return shown == example ? std::string()
                          : where + ": " + shown.dump() + ", the example " + example.dump();
}

// The machine's own ports may be listed beside the simulated one: the examples show only it.
ordered_json OnlySimulatedPort(ordered_json document) {
  if (!document.is_object() || !document.contains("ports")) return document;
  ordered_json kept = ordered_json::array();
  for (const ordered_json& port : document["ports"]) {
    if (port.value("port", "") == "com2000") kept.push_back(port);
  }
  document["ports"] = kept;
  return document;
}

constexpr const char* kProfileName = "high-power.json";  // the documents' example profile

// Runs a command line of the document as it says, against a module of the simulator's
// defaults given the document's profile.
CliResult RunExample(const DocExample& example, const std::string& profile) {
  SimulatedPorts ports;
  ModuleSimulator* module = ports.Start({});
  if (module == nullptr) return {};
  const std::string dir = ports.runtimeDir() + "/";
  { std::ofstream(dir + kProfileName) << profile; }
  std::vector<std::string> args = example.args;
  for (std::string& arg : args) {
    if (arg.size() > 5 && arg.substr(arg.size() - 5) == ".json") arg = dir + arg;
  }
  // Every port: only the simulated one, whatever the machine has.
  const bool everyPort = std::find(args.begin(), args.end(), "all") != args.end();
  return everyPort ? ports.RunAmongSimulatedOnly(args) : ports.Run(args);
}

TEST(JsonOutput, EveryCommandPrintsTheShapeItsDocumentedExampleShows) {
  const std::vector<DocExample> examples = ExamplesOf(TOLVANE_JSON_DOC);
  ASSERT_FALSE(examples.empty()) << TOLVANE_JSON_DOC;
  ASSERT_TRUE(examples.front().args.empty()) << "the document shows the profile first";
  const std::string profile = examples.front().json;
  std::set<std::string> commands;
  for (const DocExample& example : examples) {
    if (example.args.empty()) continue;
    const std::string line = ::testing::PrintToString(example.args);
    SCOPED_TRACE(line);
    commands.insert(example.args.front());
    const ordered_json documented = ordered_json::parse(example.json, nullptr, false);
    ASSERT_FALSE(documented.is_discarded()) << "the example is no JSON:\n" << example.json;
    EXPECT_EQ(documented.value("schema", 0), 1);

    const CliResult result = RunExample(example, profile);
    ASSERT_NE(result.status, kCannotHidePorts) << "no mount namespace for the program";
    const ordered_json shown = ordered_json::parse(result.out, nullptr, false);
    ASSERT_FALSE(shown.is_discarded()) << result.out << result.err;
    EXPECT_EQ(Mismatch(OnlySimulatedPort(shown), documented, ""), "") << result.out;
  }
  EXPECT_EQ(commands,
            (std::set<std::string>{"ports", "detect", "read", "save", "set", "apply", "verify"}));
}

// The schema takes the document of every command, of a run on several ports and of a stopped
// run, as the program prints them; the validator is the one that holds every other test's
// documents to it, asked here to see every kind.
TEST(JsonOutput, EveryKindOfDocumentFitsThePublishedSchema) {
  const TempDir kept;
  const std::vector<DocExample> examples = ExamplesOf(TOLVANE_JSON_DOC);
  ASSERT_FALSE(examples.empty());
  for (const DocExample& example : examples) {
    if (example.args.empty()) continue;
    WriteJsonCapture(kept.path(), example.args, RunExample(example, examples.front().json).out);
  }
  SimulatedPorts ports;
  ModuleSimulator* slow = ports.Start({}, {.answerDelayMs = 300});
  ASSERT_NE(slow, nullptr);
  ASSERT_NE(ports.Start({}, {}, 2001), nullptr);
  const std::vector<std::string> several{"read",   "--port", "com2000,com2001",
                                         "--baud", "115200", "--json"};
  WriteJsonCapture(kept.path(), several, ports.Run(several).out);
  const std::vector<std::string> stopped{"read", "--port", "com2000", "--baud", "115200", "--json"};
  slow->ClearCommands();
  CliRun run;
  run.args = stopped;
  run.runtimeDir = ports.runtimeDir();
  BackgroundCli read(run);
  ASSERT_TRUE(slow->WaitForCommands(3, std::chrono::seconds(20)));  // +++, AT^GVER, AT^GPWR
  read.Signal(SIGINT);
  WriteJsonCapture(kept.path(), stopped, read.Wait().out);
  EXPECT_EQ(ValidateJsonIn(kept.path(), true), "");
}

// The documents of a module that does not answer: still JSON of schema 1.
TEST(JsonOutput, ACommandOnASilentModulePrintsADocumentOfSchemaOne) {
  SimulatedPorts ports;
  ASSERT_NE(ports.Start({}, {.silent = true}), nullptr);
  const std::string profile = ports.runtimeDir() + "/" + kProfileName;
  { std::ofstream(profile) << R"({"format": "tolvane-profile", "schema": 1, "settings": {}})"; }
  const std::vector<std::vector<std::string>> commands{{"detect", "--polls-per-rate", "1"},
                                                       {"read"},
                                                       {"save", profile + ".saved"},
                                                       {"set", "power=High"},
                                                       {"apply", profile},
                                                       {"apply", "--dry-run", profile},
                                                       {"verify", profile}};
  for (const std::vector<std::string>& command : commands) {
    std::vector<std::string> args{command.front(), "--json", "--port", "com2000"};
    if (command.front() != "detect") args.insert(args.end(), {"--baud", "115200"});
    args.insert(args.end(), command.begin() + 1, command.end());
    SCOPED_TRACE(::testing::PrintToString(args));
    const CliResult result = ports.Run(args);
    EXPECT_EQ(result.status, 1) << result.err;
    const ordered_json shown = ordered_json::parse(result.out, nullptr, false);
    ASSERT_TRUE(shown.is_object()) << result.out;
    EXPECT_EQ(shown.value("schema", 0), 1) << result.out;
  }
}

}  // namespace
}  // namespace tolvane::testing
