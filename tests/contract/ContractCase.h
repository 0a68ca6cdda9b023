#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace tolvane::contract {

// One control operation of DialogOps, as a case performs it.
enum class Op {
  Enable,       // EnableWindow(id, true)
  Disable,      // EnableWindow(id, false)
  Check,        // SetCheck(id, true)
  Uncheck,      // SetCheck(id, false)
  SelectIndex,  // SetCurSel(id, index)
  SelectText,   // SelectString(id, text), which must return `returns`
  Reset,        // ResetContent(id)
  Insert,       // InsertString(id, index, text)
  SetText,      // SetWindowText(id, text)
  Focus,        // the user puts the keyboard focus on the control (no operation)
};

struct Step {
  Op op = Op::Enable;
  int id = 0;
  int index = 0;
  std::string_view text{};
  std::optional<int> returns{};
};

using Items = std::vector<std::string_view>;

// What one control must show once every step has run; unset fields are not judged.
struct Expect {
  int id = 0;
  std::optional<Items> items{};            // the subject's Items
  std::optional<int> selection{};          // GetCurSel
  std::optional<std::string_view> text{};  // GetWindowText
  std::optional<bool> enabled{};           // the subject's IsEnabled
  std::optional<bool> checked{};           // GetCheck
};

struct ContractCase {
  std::string_view name{};  // letters and digits only: it names the test
  std::vector<Step> steps{};
  std::vector<Expect> expect{};
  // For subjects with a keyboard focus: the control that must take the keys afterwards.
  std::optional<int> focused{};
};

// The contract: every case, on a fresh subject each.
const std::vector<ContractCase>& ContractCases();

}  // namespace tolvane::contract
