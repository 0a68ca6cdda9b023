/*
 * Collects the JSON printed during the tests as numbered files in one temporary directory and has
 * an outside validator judge them together at the end. CaptureJsonOutput picks the runs that count
 * and stores them through WriteJsonCapture; the environment's TearDown then passes the directory
 * to ValidateJsonIn and fails on any text it returns. The mutex guards the directory, while the
 * run counter is atomic because tests also call WriteJsonCapture directly, without the lock.
 */
#include "JsonCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>

#include "TempDir.h"

namespace tolvane::testing {
namespace {

std::mutex captureMutex;
std::unique_ptr<TempDir> captured;  // made at the first document
std::atomic<int> runs{0};

// Holds what this test program captured to the schema once its tests have run.
class JsonSchemaCheck : public ::testing::Environment {
 public:
  void TearDown() override {
    std::lock_guard<std::mutex> hold(captureMutex);
    if (!captured) return;
    const std::string problems = ValidateJsonIn(captured->path(), false);
    EXPECT_EQ(problems, "") << "JSON printed by the program does not fit " TOLVANE_JSON_SCHEMA;
    captured.reset();
  }
};

// Registered during static initialisation, before any test runs. GoogleTest takes ownership and
// deletes the object.
[[maybe_unused]] ::testing::Environment* const kCheck =
    ::testing::AddGlobalTestEnvironment(new JsonSchemaCheck);

}  // namespace

void CaptureJsonOutput(const std::vector<std::string>& args, const std::string& out) {
  // A run that stopped before a module prints no document, by design.
  if (out.empty() || std::find(args.begin(), args.end(), "--json") == args.end()) return;
  std::lock_guard<std::mutex> hold(captureMutex);
  if (!captured) captured = std::make_unique<TempDir>();
  WriteJsonCapture(captured->path(), args, out);
}

void WriteJsonCapture(const std::string& dir, const std::vector<std::string>& args,
                      const std::string& out) {
  const std::string name = dir + "/run-" + std::to_string(++runs) + ".txt";
  // The arguments take exactly one line, as dump() without an indent writes no newlines. The
  // temporary stream closes the file at the end of the statement.
  std::ofstream(name, std::ios::binary) << nlohmann::json(args).dump() << "\n" << out;
}

std::string ValidateJsonIn(const std::string& dir, bool everyKind) {
  const std::string command = std::string(TOLVANE_PYTHON3) + " " TOLVANE_JSON_VALIDATOR " " +
                              TOLVANE_JSON_SCHEMA " '" + dir + "'" +
                              (everyKind ? " --require-commands" : "") + " 2>&1";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return "cannot run " + command;
  std::string said;
  char buffer[4096];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    said.append(buffer, got);
  const int status = ::pclose(pipe);
  return status == 0 ? std::string() : said;
}

}  // namespace tolvane::testing
