/*
 * Turns a finished ModuleReadout into the lines or the JSON document of a read, and names read
 * steps for progress. Both forms start from the port and rate and end early with the failure when
 * the module did not answer; otherwise model, version and settings follow, in the order the
 * readout holds them. Nothing here keeps state between calls.
 */
#include "cli/ReadReport.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "cli/CommandReport.h"
#include "cli/Printable.h"
#include "cli/SettingRows.h"
#include "model/LinkContext.h"

namespace tolvane::cli {
namespace {

// The value may carry the module's bytes: they are shown escaped.
std::string Row(std::string_view name, std::string_view value) {
  std::string row(name);
  // Values line up after 11 characters: "port" is padded from 4 to 11. A longer name still gets
  // one space, so name and value never run together.
  row.resize(std::max<size_t>(row.size() + 1, 11), ' ');
  return row + Printable(value) + "\n";
}

std::string SettingText(const SettingReport& setting) {
  switch (setting.status) {
    case SettingStatus::Known:
      // A nonzero channelValue marks a fixed channel: value "2421" with channelValue 24210 gives
      // "2421 (fixed, 24210 x 100 kHz)".
      if (setting.channelValue != 0) {
        return setting.value + " (fixed, " + std::to_string(setting.channelValue) + " x 100 kHz)";
      }
      return setting.value;
    case SettingStatus::Unsupported:
      return "not supported by this unit (" + setting.logLine + ")";
    case SettingStatus::Unknown:
      break;
  }
  return "unknown (" + setting.logLine + ")";
}

}  // namespace

std::string ReadoutText(const ModuleReadout& readout, int com, int baud) {
  std::string text = Row("port", "com" + std::to_string(com) + " " + std::to_string(baud));
  if (!readout.answered) return text + Row("answer", readout.failure);
  text += Row("model", readout.model);
  text += Row("version",
              readout.version.empty() ? "unknown (" + readout.versionLog + ")" : readout.version);
  for (const SettingReport& setting : readout.settings)
    text += Row(setting.key, SettingText(setting));
  return text;
}

std::string ReadoutJson(const ModuleReadout& readout, int com, int baud) {
  nlohmann::ordered_json document = JsonDocument(com, baud);
  document["answered"] = readout.answered;
  // Without an answer the document has no model, version or settings keys, so its reader must
  // check "answered" first.
  if (!readout.answered) {
    document["booting"] = readout.booting;
    document["failure"] = readout.failure;
    return JsonText(document) + "\n";
  }
  document["model"] = readout.model;
  // An empty version becomes JSON null; the explicit wrap gives both branches of the conditional
  // one type.
  document["version"] = readout.version.empty() ? nullptr : nlohmann::ordered_json(readout.version);
  nlohmann::ordered_json settings = nlohmann::ordered_json::object();
  for (const SettingReport& setting : readout.settings) {
    nlohmann::ordered_json entry = {{"status", StatusWord(setting.status)},
                                    {"log", setting.logLine}};
    if (setting.status == SettingStatus::Known) entry["value"] = setting.value;
    if (setting.channelValue != 0) {
      entry["fixed"] = true;
      entry["channelValue"] = setting.channelValue;
    }
    settings[setting.key] = entry;
  }
  document["settings"] = settings;
  return JsonText(document) + "\n";
}

const char* StatusWord(SettingStatus status) {
  switch (status) {
    case SettingStatus::Known:
      return "known";
    case SettingStatus::Unsupported:
      return "unsupported";
    case SettingStatus::Unknown:
      break;
  }
  return "unknown";
}

// Steps that have no row in kSettingRows are matched first; RX_GET_POWER reaches the table lookup
// and gives "power".
std::string StepName(int rxState) {
  switch (rxState) {
    case RX_AWAIT_CONFIG:
      return "configuration mode";
    case RX_GET_VERSION:
      return "version";
    case RX_AWAIT_EXIT:
      return "leaving configuration mode";
    default:
      break;
  }
  // A setting's read is named by the setting's word.
  const SettingRow* setting = SettingReadIn(static_cast<RxState>(rxState));
  return setting != nullptr ? std::string(setting->word) : std::string();
}

}  // namespace tolvane::cli
