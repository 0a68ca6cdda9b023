// Shows the real Win32 dialog after a Read against a module simulator and holds it there
// for a screenshot: win32ui_screenshot <com> <baud>. Prints "ready" once the read is shown,
// then keeps the dialog until a line (or the end) arrives on standard input.
// scripts/screenshot-win32.sh runs it under Wine on Xvfb.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "DialogHarness.h"
#include "model/ControlIds.h"
#include "model/ParamTables.h"

using namespace tolvane;
using namespace tolvane::win32::test;

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: win32ui_screenshot <com> <baud>\n");
    return 2;
  }
  const int com = std::atoi(argv[1]);
  const int baud = std::atoi(argv[2]);
  const auto rate = std::find(kBaudRates.begin(), kBaudRates.end(), baud);
  DialogHarness dialog;
  if (!dialog.SelectPort(com) || rate == kBaudRates.end()) {
    std::fprintf(stderr, "com %d at %d baud is not offered.\n", com, baud);
    return 1;
  }
  dialog.Select(IDC_PORT_BAUD, static_cast<int>(rate - kBaudRates.begin()));
  dialog.Click(IDC_OPEN);
  dialog.Click(IDC_READ);
  const bool read = WaitUntil([&] {
    return dialog.Text(IDC_LOG).find("Get Working Mode Done!") != std::string::npos;
  });
  if (!read) {
    std::fprintf(stderr, "The read did not finish:\n%s\n", dialog.Text(IDC_LOG).c_str());
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  char line[16];
  std::fgets(line, sizeof line, stdin);
  return 0;
}
