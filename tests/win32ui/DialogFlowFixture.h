#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>

#include "DialogHarness.h"
#include "SimLinks.h"
#include "model/ControlIds.h"
#include "model/ParamTables.h"

// The real dialog with the module simulators' links, and the steps the flow tests share.
namespace tolvane::win32::test {

inline std::string ComItem(int number) {
  return "com " + std::to_string(number);
}

inline int BaudIndex(int baud) {
  const auto at = std::find(kBaudRates.begin(), kBaudRates.end(), baud);
  return at == kBaudRates.end() ? -1 : static_cast<int>(at - kBaudRates.begin());
}

class Win32DialogFlow : public ::testing::Test {
 protected:
  // Picks the port and the rate (the simulators' own by default) and presses Open; true once
  // the row is open.
  bool OpenPort(int com, int baud = 0) {
    if (!dialog_.SelectPort(com)) return false;
    dialog_.Select(IDC_PORT_BAUD, BaudIndex(baud != 0 ? baud : links_.simBaud));
    dialog_.Click(IDC_OPEN);
    return WaitUntil([&] { return dialog_.Enabled(IDC_CLOSE); });
  }

  bool LogShows(std::string_view line, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    return WaitUntil([&] { return dialog_.Text(IDC_LOG).find(line) != std::string::npos; },
                     limit);
  }

  // The whole chain is over once the module has confirmed leaving configuration mode; a
  // dialog ended before that would leave the confirmation on the line for the next test.
  bool ReadFinishes() {
    return LogShows("Get Working Mode Done!") && WaitUntil([&] {
             const LinkContext::Progress progress = dialog_.context().RequestProgress();
             return !progress.readAll && progress.rxState == RX_IDLE;
           });
  }

  void ExpectClosedRow() {
    EXPECT_TRUE(dialog_.Enabled(IDC_OPEN));
    EXPECT_TRUE(dialog_.Enabled(IDC_COM_PORT));
    EXPECT_TRUE(dialog_.Enabled(IDC_PORT_BAUD));
    EXPECT_TRUE(dialog_.Enabled(IDC_REFRESH));
    EXPECT_FALSE(dialog_.Enabled(IDC_CLOSE));
    for (const int id : {IDC_READ, IDC_SET_POWER, IDC_GET_MODE, IDC_POWER, IDC_HOPPING, IDC_CODE,
                         IDC_MODE, IDC_FIXED_FREQ}) {
      EXPECT_FALSE(dialog_.Enabled(id)) << id;
    }
  }

  const SimLinks links_ = SimLinks::FromEnvironment();
  DialogHarness dialog_;
};

}  // namespace tolvane::win32::test
