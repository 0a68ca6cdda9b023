/*
 * Builds the opening fields that JSON documents share and turns a finished document into text;
 * ordered_json keeps keys in the order they are added, so these come first.
 */
#include "cli/output/Json.h"

#include "cli/words/PortWords.h"

namespace tolvane::cli {

nlohmann::ordered_json JsonDocument(std::string_view command) {
  return {{"schema", kJsonSchema}, {"command", command}};
}

nlohmann::ordered_json JsonDocument(std::string_view command, const PortId& port, int baud,
                                    std::string_view result) {
  nlohmann::ordered_json document = JsonDocument(command);
  document["port"] = port.Name();
  document["baud"] = baud;
  document["result"] = result;
  return document;
}

std::string JsonText(const nlohmann::ordered_json& document) {
  // Without the replace handler, dump throws on invalid UTF-8.
  return document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace tolvane::cli
