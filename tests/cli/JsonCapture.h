#pragma once

#include <string>
#include <vector>

// Every JSON document the program under test prints with --json is kept and, when the test
// program ends, held to the published schema (docs/json-output.schema.json) by
// validate-json.py, Debian's python3-jsonschema; a document it refuses fails the test program.
namespace tolvane::testing {

// Keeps what a run of the program with `args` printed, when it was asked for JSON and printed
// anything.
void CaptureJsonOutput(const std::vector<std::string>& args, const std::string& out);

// Writes one run into `dir` as the validator reads it.
void WriteJsonCapture(const std::string& dir, const std::vector<std::string>& args,
                      const std::string& out);

// Runs the validator on the runs kept in `dir`; empty when every document passes (and, with
// `everyKind`, every command, a run on several ports and a stopped run are among them), else
// what it said.
std::string ValidateJsonIn(const std::string& dir, bool everyKind);

}  // namespace tolvane::testing
