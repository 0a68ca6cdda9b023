// For reference beside the start-up figure: the assistant's main dialog template shown with
// nothing behind it (no lists filled, no ports listed, no worker), built and run as the
// assistant builds and runs it. Run by tolvane-bench-win32-startup.
#include "PlainDialog.h"
#include "res/Resources.h"
#include "win32ui/Win32Api.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  return tolvane::bench::win32::RunPlainDialog(tolvane::MainDialogTemplate());
}
