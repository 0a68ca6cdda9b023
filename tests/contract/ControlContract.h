#pragma once

// The contract of the control operations (protocol/DialogOps.h), run against one
// implementation. To run it against a new one, link the test executable with
// tolvane_control_contract and write:
//
//   #include "ControlContract.h"
//   class MySubject : public tolvane::contract::ContractSubject { ... };  // a fresh main dialog
//   INSTANTIATE_TEST_SUITE_P(MyDialog, ControlContract,
//                            ::testing::ValuesIn(tolvane::contract::ContractParams(
//                                [] { return std::make_unique<MySubject>(); })),
//                            tolvane::contract::ContractParamName);
//
// Each case of ContractCases.cpp becomes one test: MyDialog/ControlContract.Holds/<case>. An
// implementation with a keyboard focus passes KeyboardFocus::Tracked as the second argument
// of ContractParams and implements the subject's two focus readers; the focus cases then
// run too.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ContractCase.h"
#include "ContractSubject.h"

namespace tolvane::contract {

struct ContractParam {
  SubjectFactory make;
  const ContractCase* contractCase;
};

// Failure messages name the case.
void PrintTo(const ContractParam& param, std::ostream* out);

// One parameter per case, each with the factory.
std::vector<ContractParam> ContractParams(SubjectFactory make,
                                          KeyboardFocus focus = KeyboardFocus::None);
std::string ContractParamName(const ::testing::TestParamInfo<ContractParam>& info);

}  // namespace tolvane::contract

class ControlContract : public ::testing::TestWithParam<tolvane::contract::ContractParam> {};
