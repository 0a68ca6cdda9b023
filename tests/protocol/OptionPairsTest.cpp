// Setting an option pair in code sets both of its buttons, since a control operation sets one
// button only, and the dependent control follows the "on" button.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>

#include "FakeDialog.h"
#include "protocol/OptionPairs.h"

namespace tolvane {
namespace {

// The name becomes part of a GoogleTest test name through ParamName, so it must hold only letters,
// digits and underscores and differ from the other rows' names.
struct NamedPair {
  const char* name;
  OptionPair pair;
};

const NamedPair kPairs[] = {
    {"Encryption", kEncryptionPair},
    {"Channel", kChannelPair},
    {"WorkMode", kWorkModePair},
};

// What a choice leaves in the dialog.
struct ChoiceCase {
  const char* name;
  PairChoice choice;
  bool offChecked;
  bool onChecked;
  bool dependentEnabled;
};

// Neither expects the dependent control disabled, just as Off does: it is enabled for On alone,
// not whenever Off is unchecked.
const ChoiceCase kChoices[] = {
    {"Off", PairChoice::Off, true, false, false},
    {"On", PairChoice::On, false, true, true},
    {"Neither", PairChoice::Neither, false, false, false},
};

using Param = std::tuple<NamedPair, ChoiceCase>;

// Param is an alias of std::tuple, but argument-dependent lookup also searches the namespaces of a
// template's type arguments, so GoogleTest finds this printer through NamedPair and ChoiceCase.
void PrintTo(const Param& param, std::ostream* os) {
  *os << std::get<0>(param).name << "/" << std::get<1>(param).name;
}

// Joins the two names with no separator, giving "EncryptionOff", because GoogleTest rejects a "/"
// in a test name.
std::string ParamName(const ::testing::TestParamInfo<Param>& info) {
  return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
}

// Each case starts from the opposite of what it expects, so an operation left out shows.
class OptionPairTest : public ::testing::TestWithParam<Param> {
 protected:
  // For Off the expected state is off checked, on unchecked and dependent disabled, so the test
  // starts with off unchecked, on checked and dependent enabled. For Neither it starts with both
  // buttons checked.
  void SetUp() override {
    dialog_.SetCheck(pair().off, !expected().offChecked);
    dialog_.SetCheck(pair().on, !expected().onChecked);
    dialog_.EnableWindow(pair().dependent, !expected().dependentEnabled);
  }
  void TearDown() override {
    EXPECT_TRUE(dialog_.misuses().empty());
    EXPECT_EQ(dialog_.lockViolations(), 0);
  }

  const OptionPair& pair() const { return std::get<0>(GetParam()).pair; }
  const ChoiceCase& expected() const { return std::get<1>(GetParam()); }
  PairChoice choice() const { return expected().choice; }

  FakeDialog dialog_;
};

TEST_P(OptionPairTest, ApplySetsBothButtonsAndTheDependentControl) {
  ApplyPair(dialog_, pair(), choice());
  EXPECT_EQ(dialog_.Checked(pair().off), expected().offChecked);
  EXPECT_EQ(dialog_.Checked(pair().on), expected().onChecked);
  EXPECT_EQ(dialog_.Enabled(pair().dependent), expected().dependentEnabled);
}

TEST_P(OptionPairTest, CheckSetsBothButtonsAndLeavesTheDependentControl) {
  CheckPair(dialog_, pair(), choice());
  EXPECT_EQ(dialog_.Checked(pair().off), expected().offChecked);
  EXPECT_EQ(dialog_.Checked(pair().on), expected().onChecked);
  // Still the inverted value from SetUp, which shows that CheckPair did not write to the dependent
  // control.
  EXPECT_EQ(dialog_.Enabled(pair().dependent), !expected().dependentEnabled);
}

TEST_P(OptionPairTest, EnableDependentLeavesTheButtons) {
  EnableDependent(dialog_, pair(), choice());
  EXPECT_EQ(dialog_.Checked(pair().off), !expected().offChecked);
  EXPECT_EQ(dialog_.Checked(pair().on), !expected().onChecked);
  EXPECT_EQ(dialog_.Enabled(pair().dependent), expected().dependentEnabled);
}

// Three pairs times three choices give nine parameters, and each of the three tests above runs
// with all nine.
INSTANTIATE_TEST_SUITE_P(Pairs, OptionPairTest,
                         ::testing::Combine(::testing::ValuesIn(kPairs),
                                            ::testing::ValuesIn(kChoices)),
                         ParamName);

}  // namespace
}  // namespace tolvane
