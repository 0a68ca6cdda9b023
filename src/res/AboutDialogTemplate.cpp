/*
 * Describes the About box as constant data, an icon, two lines of text and an OK button, and hands
 * it out by reference.
 */
#include <array>

#include "model/ControlIds.h"
#include "res/ResourceIds.h"
#include "res/Resources.h"

namespace tolvane {
namespace {

using K = ControlKind;

// std::to_array takes the count from the rows, so adding a control needs no number changed.
constexpr auto kAboutControls = std::to_array<ControlTemplate>({
    {IDC_STATIC, "", K::Icon, "", {11, 17, 20, 20}, 0, IDR_MAINFRAME},
    {IDC_STATIC, "", K::Label, "Tolvane Assistant (V1.2)", {40, 10, 119, 8}, kGroup},
    {IDC_STATIC, "", K::Label, "Made by Tolvane developers", {40, 25, 119, 8}, kGroup},
    {kIdOk, "IDOK", K::DefaultPushButton, "OK", {178, 7, 50, 14}, kGroup | kTabStop},
});

// The controls are held as a span, which copies nothing, so kAboutControls must live as long as
// this template. No list needs starting items, hence the empty last field.
constexpr DialogTemplate kAboutDialog{
    IDD_ABOUTBOX,
    "About Tolvane Assistant",
    235,
    55,
    9,
    "\xe5\xae\x8b\xe4\xbd\x93",
    kDlgModalFrame | kDlgCaption | kDlgSystemMenu,
    kResourceLanguage,
    kAboutControls,
    {},
};

}  // namespace

const DialogTemplate& AboutDialogTemplate() {
  return kAboutDialog;
}

}  // namespace tolvane
