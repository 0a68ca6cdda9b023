#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tolvane::cli {

// The JSON documents' layout version: every document a command prints carries it as "schema".
inline constexpr int kJsonSchema = 1;

// What a command did on one module: what it prints on standard output and on standard error,
// and its exit status. It is built whole and printed at the end, so a caller that runs the
// command on several ports at once can keep each port's report apart.
struct CommandReport {
  int status = 0;
  std::string out;
  std::string err;

  // Adds "tolvane-config <command>: <message>" to `err` and makes `status` the status.
  void Fail(std::string_view command, std::string_view message, int exitStatus);
  // Adds a line to `err` that changes no status (a note).
  void Note(std::string_view command, std::string_view message);
};

// `text` followed by spaces up to `width` characters, for the columns of a report.
std::string Padded(std::string_view text, size_t width);

// "1 setting", "7 settings".
std::string Counted(size_t count, std::string_view noun);

// Prints the report's output, then its errors; returns its status.
int Print(const CommandReport& report);

// A new JSON document: {"schema": 1}, to which a command adds its fields.
nlohmann::ordered_json JsonDocument();
// The same for a command on one module: {"schema": 1, "port": "com2000", "baud": 115200}.
nlohmann::ordered_json JsonDocument(int com, int baud);

}  // namespace tolvane::cli
