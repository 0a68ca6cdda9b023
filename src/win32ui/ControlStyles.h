#pragma once

#include "res/DialogTemplate.h"
#include "win32ui/Win32Api.h"

// How the template data's kinds and style bits read as Win32 window classes and styles.
namespace tolvane::win32 {

// The predefined class atom a control of `kind` is made from (button, edit, static, combo box).
WORD ControlClassAtom(ControlKind kind);
// WS_CHILD | WS_VISIBLE with the kind's own style and the template's style bits.
DWORD ControlStyle(const ControlTemplate& control);
// DS_SETFONT and the window styles of the dialog; the extended ones apart.
DWORD DialogStyle(unsigned styles);
DWORD DialogExStyle(unsigned styles);

}  // namespace tolvane::win32
