// Where the dialog opens: in the middle of the screen, as the Qt dialog does.
#include <gtest/gtest.h>
#include <windows.h>

#include "DialogHarness.h"

namespace tolvane::win32::test {
namespace {

// The primary monitor's work area, asked for in other terms than the dialog uses, and the
// dialog's frame, which must leave as much room on each side as on the opposite one (an odd
// leftover goes to one side).
TEST(Win32DialogPlacement, OpensCentredOnTheWorkArea) {
  RECT work{};
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
  DialogHarness harness;
  RECT frame{};
  ASSERT_TRUE(GetWindowRect(harness.dialog(), &frame));
  ASSERT_LT(frame.right - frame.left, work.right - work.left) << "the screen is too small";
  ASSERT_LT(frame.bottom - frame.top, work.bottom - work.top) << "the screen is too small";

  const LONG left = frame.left - work.left;
  const LONG right = work.right - frame.right;
  const LONG top = frame.top - work.top;
  const LONG bottom = work.bottom - frame.bottom;
  EXPECT_NEAR(left, right, 1) << "left " << left << ", right " << right;
  EXPECT_NEAR(top, bottom, 1) << "top " << top << ", bottom " << bottom;
}

}  // namespace
}  // namespace tolvane::win32::test
