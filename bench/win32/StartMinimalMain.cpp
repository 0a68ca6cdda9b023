// The yardstick for the Win32 dialog's start-up and working set: a small dialog (a label, an
// edit and a button) with the assistant's window styles, font and language, built in memory
// and run with DialogBoxIndirectParamW as the assistant's is, linked the same way (static
// runtime). Run by tolvane-bench-win32-startup, which closes it once it has been painted.
#include <array>

#include "PlainDialog.h"
#include "res/Resources.h"
#include "win32ui/Win32Api.h"

namespace {

using tolvane::ControlKind;
using tolvane::ControlTemplate;
using tolvane::DialogTemplate;

constexpr auto kControls = std::to_array<ControlTemplate>({
    {-1, "", ControlKind::Label, "A minimal dialog", {7, 7, 100, 8}, 0},
    {1000, "", ControlKind::Edit, "", {7, 20, 100, 12}, tolvane::kBorder | tolvane::kTabStop},
    {1, "IDOK", ControlKind::DefaultPushButton, "OK", {57, 38, 50, 14}, tolvane::kTabStop},
});

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  const DialogTemplate& main = tolvane::MainDialogTemplate();
  const DialogTemplate minimal{
      0,           "Minimal dialog", 114,       59, main.fontPoints, main.fontFamily,
      main.styles, main.language,    kControls, {}};
  return tolvane::bench::win32::RunPlainDialog(minimal);
}
