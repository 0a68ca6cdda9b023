#include "cli/HeadlessDialog.h"

#include <array>

#include "model/ControlIds.h"
#include "model/ParamTables.h"
#include "model/TextParse.h"

namespace tolvane::cli {
namespace {

template <size_t N>
std::vector<std::string> Texts(const std::array<std::string_view, N>& texts) {
  return {texts.begin(), texts.end()};
}

// Every control of the main dialog the code addresses that is not a list.
constexpr int kPlainControls[] = {
    IDC_OPEN,        IDC_CLOSE,         IDC_REFRESH,       IDC_PARAM_GROUP,     IDC_LOG,
    IDC_READ,        IDC_CLEAR,         IDC_SET_POWER,     IDC_SET_BAND,        IDC_SET_UART_BAUD,
    IDC_GET_POWER,   IDC_GET_BAND,      IDC_GET_UART_BAUD, IDC_SET_CODE,        IDC_GET_CODE,
    IDC_CODE,        IDC_SET_BANDWIDTH, IDC_GET_BANDWIDTH, IDC_ENC_DISABLE,     IDC_ENC_ENABLE,
    IDC_SET_HOPPING, IDC_GET_HOPPING,   IDC_SET_MODE,      IDC_HOPPING,         IDC_FIXED,
    IDC_GET_MODE,    IDC_P2P,           IDC_REPEATER,      IDC_WORK_MODE_GROUP, IDC_MODE_LABEL,
};

}  // namespace

HeadlessDialog::HeadlessDialog() {
  for (int id : kPlainControls) controls_[id] = ControlState{};
  // The lists start with the same items as the dialog's template gives them.
  const std::map<int, std::vector<std::string>> lists{
      {IDC_COM_PORT, {}},
      {IDC_PORT_BAUD, Texts(kBaudTexts)},
      {IDC_POWER, Texts(kPowerTexts)},
      {IDC_BAND, Texts(kBandTexts)},
      {IDC_FIXED_FREQ, {}},
      {IDC_UART_BAUD, Texts(kBaudTexts)},
      {IDC_BANDWIDTH, Texts(kBandwidthTexts)},
      {IDC_MODE, Texts(kWorkModeTexts)},
  };
  for (const auto& [id, items] : lists) {
    ControlState list;
    list.isList = true;
    list.items = items;
    controls_[id] = list;
  }
  controls_[IDC_MODE_LABEL].text = "Mode:";
  controls_[IDC_WORK_MODE_GROUP].text = "Working Mode";
}

void HeadlessDialog::EnableWindow(int id, bool enable) {
  std::lock_guard hold(mutex_);
  if (ControlState* control = Find(id)) control->enabled = enable;
}

void HeadlessDialog::SetCheck(int id, bool checked) {
  std::lock_guard hold(mutex_);
  if (ControlState* control = Find(id)) control->checked = checked;
}

bool HeadlessDialog::GetCheck(int id) {
  std::lock_guard hold(mutex_);
  const ControlState* control = Find(id);
  return control != nullptr && control->checked;
}

int HeadlessDialog::GetCurSel(int id) {
  std::lock_guard hold(mutex_);
  const ControlState* list = FindList(id);
  return list != nullptr ? list->selection : -1;
}

void HeadlessDialog::SetCurSel(int id, int index) {
  std::lock_guard hold(mutex_);
  ControlState* list = FindList(id);
  if (list == nullptr) return;
  const bool inside = index >= 0 && index < static_cast<int>(list->items.size());
  list->selection = inside ? index : -1;
}

int HeadlessDialog::SelectString(int id, std::string_view text) {
  std::lock_guard hold(mutex_);
  ControlState* list = FindList(id);
  if (list == nullptr) return -1;
  for (size_t i = 0; i < list->items.size(); ++i) {
    if (BeginsWithIgnoringCase(list->items[i], text)) {
      list->selection = static_cast<int>(i);
      return list->selection;
    }
  }
  return -1;
}

void HeadlessDialog::ResetContent(int id) {
  std::lock_guard hold(mutex_);
  ControlState* list = FindList(id);
  if (list == nullptr) return;
  list->items.clear();
  list->selection = -1;
}

void HeadlessDialog::InsertString(int id, int index, std::string_view text) {
  std::lock_guard hold(mutex_);
  ControlState* list = FindList(id);
  if (list == nullptr) return;
  const int count = static_cast<int>(list->items.size());
  if (index == -1) index = count;  // -1 appends
  if (index < 0 || index > count) return;
  list->items.insert(list->items.begin() + index, std::string(text));
  if (list->selection >= index) ++list->selection;
}

void HeadlessDialog::SetWindowText(int id, std::string_view text) {
  std::lock_guard hold(mutex_);
  ControlState* control = Find(id);
  // A pick-only list takes no text.
  if (control != nullptr && !control->isList) control->text = text;
}

std::string HeadlessDialog::GetWindowText(int id) {
  return SelectedText(id);
}

void HeadlessDialog::Warn(std::string_view text, std::string_view caption) {
  std::lock_guard hold(mutex_);
  warnings_.push_back({std::string(text), std::string(caption)});
}

ControlState HeadlessDialog::Control(int id) const {
  std::lock_guard hold(mutex_);
  const auto found = controls_.find(id);
  return found != controls_.end() ? found->second : ControlState{};
}

std::string HeadlessDialog::SelectedText(int id) const {
  const ControlState control = Control(id);
  if (!control.isList) return control.text;
  if (control.selection < 0) return {};
  return control.items[static_cast<size_t>(control.selection)];
}

std::vector<WarningBox> HeadlessDialog::warnings() const {
  std::lock_guard hold(mutex_);
  return warnings_;
}

std::vector<WarningBox> HeadlessDialog::TakeWarnings() {
  std::lock_guard hold(mutex_);
  std::vector<WarningBox> fresh(warnings_.begin() + static_cast<long>(warningsTaken_),
                                warnings_.end());
  warningsTaken_ = warnings_.size();
  return fresh;
}

ControlState* HeadlessDialog::Find(int id) {
  const auto found = controls_.find(id);
  return found != controls_.end() ? &found->second : nullptr;
}

ControlState* HeadlessDialog::FindList(int id) {
  ControlState* control = Find(id);
  return control != nullptr && control->isList ? control : nullptr;
}

}  // namespace tolvane::cli
