// The real Win32 dialog against module simulators on Wine COM ports: the port row, Read,
// silence, booting, and ending the dialog while the worker is busy or waits on a box.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>

#include "DialogFlowFixture.h"
#include "model/ControlIds.h"

namespace tolvane::win32::test {
namespace {

using namespace std::chrono_literals;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

TEST_F(Win32DialogFlow, StartsClosedWithTheLinkedPortsListedAndTheFirstSelected) {
  const auto items = dialog_.Items(IDC_COM_PORT);
  EXPECT_THAT(items, Contains(ComItem(links_.simCom)));
  EXPECT_THAT(items, Contains(ComItem(links_.silentCom)));
  EXPECT_THAT(items, Not(Contains(ComItem(links_.lateCom))));
  EXPECT_EQ(dialog_.Selection(IDC_COM_PORT), 0);
  ExpectClosedRow();
}

TEST_F(Win32DialogFlow, ReadAfterOpenFillsEveryControlFromTheModule) {
  ASSERT_TRUE(OpenPort(links_.simCom));
  EXPECT_FALSE(dialog_.Enabled(IDC_OPEN));
  EXPECT_FALSE(dialog_.Enabled(IDC_COM_PORT));
  EXPECT_FALSE(dialog_.Enabled(IDC_REFRESH));
  EXPECT_TRUE(dialog_.Enabled(IDC_READ));

  dialog_.Click(IDC_READ);
  ASSERT_TRUE(ReadFinishes()) << dialog_.Text(IDC_LOG);
  const std::string log = dialog_.Text(IDC_LOG);
  for (const char* line : {"Get Version Done!", "Get Power Done!", "Get Frequency Done!",
                           "Get Baudrate Done!", "Get Encryption Code Done!",
                           "Get Bandwidth Done!", "Get Fixed Frequency Done!"}) {
    EXPECT_THAT(log, HasSubstr(line));
  }
  EXPECT_EQ(dialog_.Selection(IDC_POWER), 2);
  EXPECT_EQ(dialog_.Selection(IDC_BAND), 2);
  EXPECT_EQ(dialog_.Selection(IDC_UART_BAUD), BaudIndex(links_.simBaud));
  EXPECT_EQ(dialog_.Selection(IDC_BANDWIDTH), 2);
  EXPECT_TRUE(dialog_.Checked(IDC_ENC_ENABLE));
  EXPECT_FALSE(dialog_.Checked(IDC_ENC_DISABLE));
  EXPECT_TRUE(WaitUntil([&] { return dialog_.Text(IDC_CODE) == "246810"; }));
  EXPECT_TRUE(dialog_.Enabled(IDC_CODE));
  EXPECT_TRUE(dialog_.Checked(IDC_FIXED));
  EXPECT_EQ(dialog_.Items(IDC_FIXED_FREQ).size(), 2u);  // the 10 MHz row
  EXPECT_EQ(dialog_.Selection(IDC_FIXED_FREQ), 0);      // 24215
  EXPECT_TRUE(dialog_.Enabled(IDC_FIXED_FREQ));
  EXPECT_TRUE(dialog_.Checked(IDC_REPEATER));
  EXPECT_EQ(dialog_.Selection(IDC_MODE), 1);
  EXPECT_TRUE(dialog_.Enabled(IDC_MODE));
}

TEST_F(Win32DialogFlow, CloseClearsWhatWasLearntAndTheReopenedPortReadsAgain) {
  ASSERT_TRUE(OpenPort(links_.simCom));
  dialog_.Click(IDC_READ);
  ASSERT_TRUE(ReadFinishes()) << dialog_.Text(IDC_LOG);
  dialog_.Click(IDC_CLOSE);
  ASSERT_TRUE(WaitUntil([&] { return dialog_.Enabled(IDC_OPEN); }));
  ExpectClosedRow();
  for (const int id : {IDC_FIXED_FREQ, IDC_MODE, IDC_BAND, IDC_BANDWIDTH, IDC_POWER,
                       IDC_UART_BAUD}) {
    EXPECT_EQ(dialog_.Selection(id), -1) << id;
  }
  for (const int id : {IDC_FIXED, IDC_HOPPING, IDC_ENC_DISABLE, IDC_ENC_ENABLE, IDC_P2P,
                       IDC_REPEATER}) {
    EXPECT_FALSE(dialog_.Checked(id)) << id;
  }
  EXPECT_EQ(dialog_.Text(IDC_CODE), "");

  dialog_.Click(IDC_CLEAR);
  ASSERT_TRUE(WaitUntil([&] { return dialog_.Text(IDC_LOG).empty(); }));
  ASSERT_TRUE(OpenPort(links_.simCom));
  dialog_.Click(IDC_READ);
  EXPECT_TRUE(ReadFinishes()) << dialog_.Text(IDC_LOG);
  EXPECT_EQ(dialog_.Selection(IDC_POWER), 2);
}

// Each refusal shows its box, answered here, and leaves the row closed with nothing logged.
TEST_F(Win32DialogFlow, PortRowRefusalsWarnAndSendNothing) {
  ASSERT_TRUE(dialog_.SelectPort(links_.simCom));
  dialog_.ClickRaisingBox(IDC_OPEN);  // no baud rate chosen yet
  SeenBox box = dialog_.AnswerWarning();
  EXPECT_EQ(box.text, "Invalid baudrate!");
  EXPECT_EQ(box.caption, "Port Config");

  // Close reached while no port is open, as a message would reach it.
  PostMessageW(dialog_.dialog(), WM_COMMAND, MAKEWPARAM(IDC_CLOSE, BN_CLICKED),
               reinterpret_cast<LPARAM>(dialog_.Control(IDC_CLOSE)));
  box = dialog_.AnswerWarning();
  EXPECT_EQ(box.text, "No port open");
  EXPECT_EQ(box.caption, "Port Config");

  // Listed, then gone before the open: the late port's file is made, listed and removed.
  HANDLE file = CreateFileA(links_.lateFile.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << links_.lateFile;
  CloseHandle(file);
  dialog_.Click(IDC_REFRESH);
  DeleteFileA(links_.lateFile.c_str());
  ASSERT_TRUE(dialog_.SelectPort(links_.lateCom));
  dialog_.Select(IDC_PORT_BAUD, BaudIndex(links_.simBaud));
  dialog_.ClickRaisingBox(IDC_OPEN);
  box = dialog_.AnswerWarning();
  EXPECT_EQ(box.text, "Open com port fail!");
  EXPECT_EQ(box.caption, "Port Config");

  ExpectClosedRow();
  EXPECT_EQ(dialog_.Text(IDC_LOG), "");
}

// A port that opens but takes no rate (here a plain file) is closed again at once: the row
// stays closed, no box, nothing logged, no port open.
TEST_F(Win32DialogFlow, OpenOfAPortThatTakesNoRateChangesNothing) {
  ASSERT_TRUE(dialog_.SelectPort(links_.fileCom));
  dialog_.Select(IDC_PORT_BAUD, BaudIndex(links_.simBaud));
  dialog_.Click(IDC_OPEN);
  EXPECT_FALSE(dialog_.BoxShowing());
  EXPECT_FALSE(dialog_.context().IsPortOpen());
  ExpectClosedRow();
  EXPECT_EQ(dialog_.Selection(IDC_PORT_BAUD), BaudIndex(links_.simBaud));
  EXPECT_EQ(dialog_.Text(IDC_LOG), "");
  // The port was let go: the same click on a module's port opens it.
  EXPECT_TRUE(OpenPort(links_.simCom));
}

struct ReadOutcome {
  const char* name;
  int SimLinks::*com;
  const char* line;
};

TEST_F(Win32DialogFlow, SilentAndBootingModulesEndTheReadWithTheirLine) {
  const ReadOutcome outcomes[] = {
      {"silent", &SimLinks::silentCom, "\r\nGetting Parameters Failed!\r\n"},
      {"booting", &SimLinks::bootingCom, "Device is booting, Please wait!\r\n"},
  };
  for (const ReadOutcome& o : outcomes) {
    SCOPED_TRACE(o.name);
    ASSERT_TRUE(OpenPort(links_.*o.com));
    dialog_.Click(IDC_READ);
    EXPECT_TRUE(LogShows(o.line));
    dialog_.Click(IDC_CLOSE);
    ASSERT_TRUE(WaitUntil([&] { return dialog_.Enabled(IDC_OPEN); }));
  }
}

TEST_F(Win32DialogFlow, RefreshListsANewlyLinkedPort) {
  ASSERT_THAT(dialog_.Items(IDC_COM_PORT), Not(Contains(ComItem(links_.lateCom))));
  HANDLE file = CreateFileA(links_.lateFile.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << links_.lateFile;
  CloseHandle(file);
  dialog_.Select(IDC_COM_PORT, 1);
  dialog_.Click(IDC_REFRESH);
  EXPECT_TRUE(WaitUntil([&] {
    const auto items = dialog_.Items(IDC_COM_PORT);
    return std::find(items.begin(), items.end(), ComItem(links_.lateCom)) != items.end();
  }));
  EXPECT_EQ(dialog_.Selection(IDC_COM_PORT), 0);
  DeleteFileA(links_.lateFile.c_str());
}

// A module left mid-request keeps its late answer on the line for the next program to open
// the port, so this test has a module of its own.
TEST_F(Win32DialogFlow, ClosingDuringARequestEndsTheDialogAndTheWorker) {
  ASSERT_TRUE(OpenPort(links_.spareCom));
  dialog_.Click(IDC_READ);
  ASSERT_TRUE(LogShows("Get Version Done!"));  // the chain is under way
  EXPECT_TRUE(dialog_.EndWith(WM_CLOSE));
  EXPECT_EQ(dialog_.result(), IDCANCEL);
}

// The worker waits inside its warning box while the dialog is told to close: the box goes,
// the worker is let go and joined, and only then does the dialog end.
TEST_F(Win32DialogFlow, ClosingDuringAWorkersWarningBoxEndsTheDialog) {
  ASSERT_TRUE(OpenPort(links_.noBandCom));
  dialog_.Click(IDC_READ);
  HWND box = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (box = dialog_.FindBox()) != nullptr; }))
      << dialog_.Text(IDC_LOG);
  wchar_t caption[64] = {};
  GetWindowTextW(box, caption, 64);
  EXPECT_EQ(std::wstring(caption), L"Setting Fixed Frequency");
  EXPECT_TRUE(dialog_.EndWith(WM_CLOSE));
  EXPECT_FALSE(IsWindow(box));
}

}  // namespace
}  // namespace tolvane::win32::test
