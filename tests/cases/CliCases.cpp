#include "CliCases.h"

#include <sstream>

namespace tolvane::cases {
namespace {

// A profile like the configured module's but for its power, as `save -` writes one.
constexpr std::string_view kLowPowerProfile =
    R"({"format": "tolvane-profile", "schema": 1, "model": "standard", "settings": {)"
    R"("power": "Low", "band": "2.4GHz", "bandwidth": "10M", "uart-baud": "57600", )"
    R"("channel": "2421", "mode": "repeater"}})";

constexpr std::string_view kMatchingProfile =
    R"({"format": "tolvane-profile", "schema": 1, "model": "standard", "settings": {)"
    R"("power": "High", "band": "2.4GHz", "bandwidth": "10M", "uart-baud": "57600", )"
    R"("channel": "2421", "mode": "repeater"}})";

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

const CliModuleSpec& SpecOf(CliModule module) {
  static const CliModuleSpec kConfigured{
      {"--uart-baud", "57600", "--power", "3", "--band", "3", "--bandwidth", "10", "--key",
       "246810", "--fixed", "24215", "--work-mode", "3"},
      "TOLVANE_WIN32_CLI_COM"};
  static const CliModuleSpec kSilent{{"--uart-baud", "57600", "--silent"},
                                     "TOLVANE_WIN32_CLI_SILENT_COM"};
  static const CliModuleSpec kNoDevice{{}, "TOLVANE_WIN32_UNLINKED_COM"};
  switch (module) {
    case CliModule::Silent:
      return kSilent;
    case CliModule::NoDevice:
      return kNoDevice;
    case CliModule::Configured:
      break;
  }
  return kConfigured;
}

const std::vector<CliCase>& CliCases() {
  static const std::vector<CliCase> cases{
      {.name = "detect names the port and the rate the module answers at",
       .args = {"detect", "--port", "{port}"},
       .outLines = {"{port} 57600"}},
      {.name = "read prints every setting with the code masked",
       .args = {"read", "--port", "{port}", "--baud", "57600"},
       .outLines = {"port       {port} 57600", "model      standard", "power      High",
                    "band       2.4GHz", "bandwidth  10M", "uart-baud  57600", "key        ******",
                    "channel    2421 (fixed, 24215 x 100 kHz)", "mode       repeater"}},
      {.name = "read with the key shows the code",
       .args = {"read", "--port", "{port}", "--baud", "57600", "--with-key"},
       .outLines = {"key        246810"}},
      {.name = "read as JSON is one document with the schema and each setting",
       .args = {"read", "--port", "{port}", "--baud", "57600", "--json"},
       .outLines = {"{", R"(  "schema": 1,)", R"(  "port": "{port}",)", R"(      "value": "High")",
                    R"(      "value": "******")", "}"}},
      {.name = "verify of a matching profile from standard input",
       .args = {"verify", "--port", "{port}", "--baud", "57600", "-"},
       .input = kMatchingProfile},
      {.name = "verify lists the setting that differs",
       .args = {"verify", "--port", "{port}", "--baud", "57600", "-"},
       .input = kLowPowerProfile,
       .status = 1,
       .outLines = {"{port} differs from the profile in 1 of 6 settings",
                    "power      High           Low"}},
      {.name = "a dry run says what apply would change and sends nothing",
       .args = {"apply", "--dry-run", "--port", "{port}", "--baud", "57600", "-"},
       .input = kLowPowerProfile,
       .outLines = {"{port}: apply would change 1 of 6 settings",
                    "power      would change High -> Low"}},
      {.name = "set with an invalid value sends nothing",
       .args = {"set", "--port", "{port}", "--baud", "57600", "power=Loud"},
       .status = 2,
       .errHas = R"(invalid power: "Loud" (one of Low, Middle, High); nothing was sent)"},
      {.name = "a silent module changes nothing and the rate is to be checked",
       .module = CliModule::Silent,
       .args = {"read", "--port", "{port}", "--baud", "57600"},
       .status = 1,
       .errHas = "did not answer at 57600 baud"},
      {.name = "a port with nothing behind it is a port error",
       .module = CliModule::NoDevice,
       .args = {"read", "--port", "{port}", "--baud", "57600"},
       .status = 2,
       .errHas = "cannot open {port}"},
  };
  return cases;
}

std::string WithPort(std::string_view text, std::string_view port) {
  std::string result(text);
  constexpr std::string_view kMark = "{port}";
  for (size_t at = result.find(kMark); at != std::string::npos;
       at = result.find(kMark, at + port.size())) {
    result.replace(at, kMark.size(), port);
  }
  return result;
}

std::string JudgeCliRun(const CliCase& c, std::string_view port, int status, const std::string& out,
                        const std::string& err) {
  std::ostringstream failure;
  if (status != c.status) failure << "status " << status << ", expected " << c.status << "\n";
  const std::vector<std::string> lines = LinesOf(out);
  size_t next = 0;
  for (const std::string_view expected : c.outLines) {
    const std::string line = WithPort(expected, port);
    size_t at = next;
    while (at < lines.size() && lines[at] != line) ++at;
    if (at == lines.size()) {
      failure << "no line \"" << line << "\" (in order) in the output\n";
    } else {
      next = at + 1;
    }
  }
  if (!c.errHas.empty() && err.find(WithPort(c.errHas, port)) == std::string::npos) {
    failure << "standard error lacks \"" << WithPort(c.errHas, port) << "\"\n";
  }
  if (!failure.str().empty()) failure << "output:\n" << out << "error:\n" << err;
  return failure.str();
}

}  // namespace tolvane::cases
