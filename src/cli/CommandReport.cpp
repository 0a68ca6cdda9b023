/*
 * Collects a command's output and errors as text and prints them in one go, with helpers for
 * columns, counts and the common JSON fields.
 */
#include "cli/CommandReport.h"

#include <cstdio>

#include "cli/CommandOutput.h"
#include "cli/CommandSupport.h"

namespace tolvane::cli {

void CommandReport::Fail(std::string_view command, std::string_view message, int exitStatus) {
  Note(command, message);
  status = exitStatus;
}

void CommandReport::Note(std::string_view command, std::string_view message) {
  err += FailureLine(command, message);
}

std::string Padded(std::string_view text, size_t width) {
  std::string padded(text);
  // Only ever lengthens: "power" at width 10 gains 5 spaces, while longer text stays whole and
  // shifts its column.
  if (padded.size() < width) padded.resize(width, ' ');
  return padded;
}

std::string Counted(size_t count, std::string_view noun) {
  return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

int Print(const CommandReport& report) {
  PrintOut(report.out);
  // Standard output is flushed first so that the report precedes its errors when both streams
  // share a terminal or file.
  std::fflush(stdout);
  PrintErr(report.err);
  return report.status;
}

nlohmann::ordered_json JsonDocument() {
  return {{"schema", kJsonSchema}};
}

nlohmann::ordered_json JsonDocument(int com, int baud) {
  nlohmann::ordered_json document = JsonDocument();
  document["port"] = "com" + std::to_string(com);
  document["baud"] = baud;
  return document;
}

}  // namespace tolvane::cli
