#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "cli/words/PortId.h"

namespace tolvane::cli {

// The JSON documents' layout version: every document a command prints carries it as "schema".
// docs/json-output.schema.json describes every document of this version.
inline constexpr int kJsonSchema = 1;

// A new document of `command`: {"schema": 1, "command": "ports"}, to which it adds its fields.
nlohmann::ordered_json JsonDocument(std::string_view command);
// The same for a command on one module, with the result it came to:
// {"schema": 1, "command": "read", "port": "com2000", "baud": 115200, "result": "done"}.
nlohmann::ordered_json JsonDocument(std::string_view command, const PortId& port, int baud,
                                    std::string_view result);

// A document as text, indented by two, always valid: invalid UTF-8 in its strings is replaced
// by U+FFFD.
std::string JsonText(const nlohmann::ordered_json& document);

}  // namespace tolvane::cli
