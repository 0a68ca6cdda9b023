#include "FakeDialog.h"

#include <utility>

#include "model/ContextMutex.h"
#include "model/ControlIds.h"
#include "model/ParamTables.h"
#include "model/TextParse.h"

namespace tolvane {

namespace {

template <size_t N>
std::vector<std::string> Texts(const std::array<std::string_view, N>& texts) {
  return {texts.begin(), texts.end()};
}

constexpr int kPlainControls[] = {
    IDC_OPEN,        IDC_CLOSE,         IDC_REFRESH,       IDC_PARAM_GROUP,     IDC_LOG,
    IDC_READ,        IDC_CLEAR,         IDC_SET_POWER,     IDC_SET_BAND,        IDC_SET_UART_BAUD,
    IDC_GET_POWER,   IDC_GET_BAND,      IDC_GET_UART_BAUD, IDC_SET_CODE,        IDC_GET_CODE,
    IDC_CODE,        IDC_SET_BANDWIDTH, IDC_GET_BANDWIDTH, IDC_ENC_DISABLE,     IDC_ENC_ENABLE,
    IDC_SET_HOPPING, IDC_GET_HOPPING,   IDC_SET_MODE,      IDC_HOPPING,         IDC_FIXED,
    IDC_GET_MODE,    IDC_P2P,           IDC_REPEATER,      IDC_WORK_MODE_GROUP, IDC_MODE_LABEL,
};

}  // namespace

FakeDialog::FakeDialog() {
  for (int id : kPlainControls) controls_[id] = ControlState{};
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

void FakeDialog::EnableWindow(int id, bool enable) {
  CheckLockFree();
  std::lock_guard hold(mutex_);
  if (ControlState* control = Find(id, "EnableWindow")) control->enabled = enable;
}

void FakeDialog::SetCheck(int id, bool checked) {
  CheckLockFree();
  std::lock_guard hold(mutex_);
  if (ControlState* control = Find(id, "SetCheck")) control->checked = checked;
}

bool FakeDialog::GetCheck(int id) {
  CheckLockFree();
  std::lock_guard hold(mutex_);
  const ControlState* control = Find(id, "GetCheck");
  return control != nullptr && control->checked;
}

int FakeDialog::GetCurSel(int id) {
  CheckLockFree();
  std::lock_guard hold(mutex_);
  const ControlState* list = FindList(id, "GetCurSel");
  return list != nullptr ? list->selection : -1;
}

void FakeDialog::SetCurSel(int id, int index) {
  CheckLockFree();
  std::lock_guard hold(mutex_);
  ControlState* list = FindList(id, "SetCurSel");
  if (list == nullptr) return;
  const bool inside = index >= 0 && index < static_cast<int>(list->items.size());
  list->selection = inside ? index : -1;
}

int FakeDialog::SelectString(int id, std::string_view text) {
  CheckLockFree();
  std::lock_guard hold(mutex_);
  ControlState* list = FindList(id, "SelectString");
  if (list == nullptr) return -1;
  for (size_t i = 0; i < list->items.size(); ++i) {
    if (BeginsWithIgnoringCase(list->items[i], text)) {
      list->selection = static_cast<int>(i);
      return list->selection;
    }
  }
  return -1;
}

void FakeDialog::ResetContent(int id) {
  CheckLockFree();
  std::lock_guard hold(mutex_);
  ControlState* list = FindList(id, "ResetContent");
  if (list == nullptr) return;
  list->items.clear();
  list->selection = -1;
}

void FakeDialog::InsertString(int id, int index, std::string_view text) {
  CheckLockFree();
  std::lock_guard hold(mutex_);
  ControlState* list = FindList(id, "InsertString");
  if (list == nullptr) return;
  const int count = static_cast<int>(list->items.size());
  if (index == -1) index = count;  // -1 appends
  if (index < 0 || index > count) {
    misuses_.push_back("InsertString outside the list of " + std::to_string(id));
    return;
  }
  list->items.insert(list->items.begin() + index, std::string(text));
  if (list->selection >= index) ++list->selection;
}

void FakeDialog::SetWindowText(int id, std::string_view text) {
  CheckLockFree();
  std::lock_guard hold(mutex_);
  ControlState* control = Find(id, "SetWindowText");
  // A pick-only list takes no text.
  if (control != nullptr && !control->isList) control->text = text;
}

std::string FakeDialog::GetWindowText(int id) {
  CheckLockFree();
  {
    std::lock_guard hold(mutex_);
    if (Find(id, "GetWindowText") == nullptr) return {};
  }
  return SelectedText(id);
}

void FakeDialog::Warn(std::string_view text, std::string_view caption) {
  CheckLockFree();
  Warning warning{std::string(text), std::string(caption)};
  std::function<void(const Warning&)> hook;
  {
    std::lock_guard hold(mutex_);
    warnings_.push_back(warning);
    hook = warnHook_;
  }
  if (hook) hook(warning);
}

ControlState FakeDialog::Control(int id) const {
  std::lock_guard hold(mutex_);
  const auto found = controls_.find(id);
  return found != controls_.end() ? found->second : ControlState{};
}

std::string FakeDialog::SelectedText(int id) const {
  const ControlState control = Control(id);
  if (!control.isList) return control.text;
  if (control.selection < 0) return {};
  return control.items[static_cast<size_t>(control.selection)];
}

std::vector<Warning> FakeDialog::warnings() const {
  std::lock_guard hold(mutex_);
  return warnings_;
}

std::vector<std::string> FakeDialog::misuses() const {
  std::lock_guard hold(mutex_);
  return misuses_;
}

void FakeDialog::SetWarnHook(std::function<void(const Warning&)> hook) {
  std::lock_guard hold(mutex_);
  warnHook_ = std::move(hook);
}

int FakeDialog::lockViolations() const {
  std::lock_guard hold(mutex_);
  return lockViolations_;
}

ControlState* FakeDialog::Find(int id, std::string_view operation) {
  const auto found = controls_.find(id);
  if (found != controls_.end()) return &found->second;
  misuses_.push_back(std::string(operation) + " on unknown control " + std::to_string(id));
  return nullptr;
}

ControlState* FakeDialog::FindList(int id, std::string_view operation) {
  ControlState* control = Find(id, operation);
  if (control == nullptr || control->isList) return control;
  misuses_.push_back(std::string(operation) + " on control " + std::to_string(id) +
                     ", which is no list");
  return nullptr;
}

void FakeDialog::CheckLockFree() {
  if (!ContextMutex::AnyHeldByThisThread()) return;
  std::lock_guard hold(mutex_);
  ++lockViolations_;
}

}  // namespace tolvane
