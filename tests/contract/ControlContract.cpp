/*
 * Turns the table of cases into googletest tests and runs each on a subject made for it alone.
 * ContractParams pairs the factory with a pointer to each case; the test body performs the steps
 * in order through Run, then passes the wanted states to Judge and checks the focus last. The
 * subject carries all state between steps, so controls are judged only after the last one. The
 * result of SelectString is the exception, compared while its step runs.
 */
#include "ControlContract.h"

#include <sstream>

namespace tolvane::contract {
namespace {

const char* OpName(Op op) {
  switch (op) {
    case Op::Enable:
      return "EnableWindow(true)";
    case Op::Disable:
      return "EnableWindow(false)";
    case Op::Check:
      return "SetCheck(true)";
    case Op::Uncheck:
      return "SetCheck(false)";
    case Op::SelectIndex:
      return "SetCurSel";
    case Op::SelectText:
      return "SelectString";
    case Op::Reset:
      return "ResetContent";
    case Op::Insert:
      return "InsertString";
    case Op::SetText:
      return "SetWindowText";
    case Op::Focus:
      return "focus";
  }
  return "?";
}

// Lists the steps for failure messages, one per line and with just the arguments the operation
// uses, such as `SetCurSel on <id> at 1`.
std::string Describe(const std::vector<Step>& steps) {
  std::ostringstream out;
  for (const Step& step : steps) {
    out << "\n  " << OpName(step.op) << " on " << step.id;
    if (step.op == Op::SelectIndex || step.op == Op::Insert) out << " at " << step.index;
    if (step.op == Op::SelectText || step.op == Op::Insert || step.op == Op::SetText) {
      out << " \"" << step.text << '"';
    }
  }
  return out.str();
}

void Run(ContractSubject& subject, const Step& step) {
  DialogOps& ops = subject.ops();
  switch (step.op) {
    case Op::Enable:
    case Op::Disable:
      ops.EnableWindow(step.id, step.op == Op::Enable);
      return;
    case Op::Check:
    case Op::Uncheck:
      ops.SetCheck(step.id, step.op == Op::Check);
      return;
    case Op::SelectIndex:
      ops.SetCurSel(step.id, step.index);
      return;
    case Op::SelectText: {
      const int selected = ops.SelectString(step.id, step.text);
      if (step.returns) {
        // Does not stop the case on a mismatch: the remaining steps still run and the end state is
        // judged too.
        EXPECT_EQ(selected, *step.returns) << "SelectString(\"" << step.text << "\") returned";
      }
      return;
    }
    case Op::Reset:
      ops.ResetContent(step.id);
      return;
    case Op::Insert:
      ops.InsertString(step.id, step.index, step.text);
      return;
    case Op::SetText:
      ops.SetWindowText(step.id, step.text);
      return;
    case Op::Focus:
      subject.Focus(step.id);
      return;
  }
}

void Judge(ContractSubject& subject, const Expect& expect) {
  SCOPED_TRACE("control " + std::to_string(expect.id));
  DialogOps& ops = subject.ops();
  // Asks whether a value is set, not what it is, so an empty list, and below it -1, "" or false,
  // is still judged.
  if (expect.items) {
    const std::vector<std::string> wanted(expect.items->begin(), expect.items->end());
    EXPECT_EQ(subject.Items(expect.id), wanted) << "items";
  }
  if (expect.selection) {
    EXPECT_EQ(ops.GetCurSel(expect.id), *expect.selection) << "GetCurSel";
  }
  if (expect.text) {
    EXPECT_EQ(ops.GetWindowText(expect.id), *expect.text) << "GetWindowText";
  }
  if (expect.enabled) {
    EXPECT_EQ(subject.IsEnabled(expect.id), *expect.enabled) << "enabled";
  }
  if (expect.checked) {
    EXPECT_EQ(ops.GetCheck(expect.id), *expect.checked) << "GetCheck";
  }
}

}  // namespace

void ContractSubject::Focus(int) {
  ADD_FAILURE() << "this subject has no keyboard focus";
}

int ContractSubject::FocusedControl() {
  ADD_FAILURE() << "this subject has no keyboard focus";
  return 0;
}

void PrintTo(const ContractParam& param, std::ostream* out) {
  *out << param.contractCase->name;
}

std::vector<ContractParam> ContractParams(SubjectFactory make, KeyboardFocus focus) {
  std::vector<ContractParam> params;
  for (const ContractCase& contractCase : ContractCases()) {
    // A wanted focus of 0 counts as set, so those cases are left out here too.
    if (contractCase.focused && focus == KeyboardFocus::None) continue;
    // Points into the static table, which outlives the tests; the loop variable must stay a
    // reference, or this would point at a copy that is gone.
    params.push_back({make, &contractCase});
  }
  return params;
}

std::string ContractParamName(const ::testing::TestParamInfo<ContractParam>& info) {
  return std::string(info.param.contractCase->name);
}

}  // namespace tolvane::contract

using tolvane::contract::ContractCase;
using tolvane::contract::ContractSubject;

TEST_P(ControlContract, Holds) {
  const ContractCase& contractCase = *GetParam().contractCase;
  SCOPED_TRACE("after" + tolvane::contract::Describe(contractCase.steps));
  const std::unique_ptr<ContractSubject> subject = GetParam().make();
  // Ends the test here when the factory gives null, before the subject is dereferenced.
  ASSERT_NE(subject, nullptr);
  for (const tolvane::contract::Step& step : contractCase.steps) {
    tolvane::contract::Run(*subject, step);
  }
  for (const tolvane::contract::Expect& expect : contractCase.expect) {
    tolvane::contract::Judge(*subject, expect);
  }
  if (contractCase.focused) {
    EXPECT_EQ(subject->FocusedControl(), *contractCase.focused) << "control with the focus";
  }
}
