#include "win32ui/DlgTemplateEx.h"

#include "win32ui/ControlStyles.h"
#include "win32ui/WideText.h"

namespace tolvane::win32 {
namespace {

constexpr WORD kExtendedVersion = 1;
constexpr WORD kExtendedSignature = 0xFFFF;
constexpr WORD kOrdinalMarker = 0xFFFF;  // a class or resource named by number follows

}  // namespace

DlgTemplateEx::DlgTemplateEx(const DialogTemplate& source) {
  WriteHeader(source);
  for (const ControlTemplate& control : source.controls) WriteControl(control);
}

void DlgTemplateEx::WriteHeader(const DialogTemplate& source) {
  Word(kExtendedVersion);
  Word(kExtendedSignature);
  Dword(0);  // help id
  Dword(DialogExStyle(source.styles));
  Dword(DialogStyle(source.styles));
  Word(static_cast<WORD>(source.controls.size()));
  Short(0);  // x and y: the data gives no place, so the dialog opens at the origin
  Short(0);
  Short(source.width);
  Short(source.height);
  Word(0);  // no menu
  Word(0);  // the dialog class
  Text(WideFromBytes(source.caption));
  // DS_SETFONT: point size, weight, italic and character set (one byte each), face name.
  Word(static_cast<WORD>(source.fontPoints));
  Word(FW_DONTCARE);
  Word(static_cast<WORD>(DEFAULT_CHARSET << 8));
  Text(WideFromUtf8(source.fontFamily));
}

void DlgTemplateEx::WriteControl(const ControlTemplate& control) {
  AlignToDword();
  Dword(0);  // help id
  Dword(0);  // extended style
  Dword(ControlStyle(control));
  Short(control.rect.x);
  Short(control.rect.y);
  Short(control.rect.width);
  Short(control.rect.height);
  Dword(static_cast<DWORD>(control.id));
  Word(kOrdinalMarker);
  Word(ControlClassAtom(control.kind));
  if (control.kind == ControlKind::Icon) {
    Word(kOrdinalMarker);
    Word(static_cast<WORD>(control.image));
  } else {
    Text(WideFromBytes(control.text));
  }
  Word(0);  // no creation data
}

void DlgTemplateEx::Word(WORD value) {
  words_.push_back(value);
}

void DlgTemplateEx::Dword(DWORD value) {
  Word(LOWORD(value));
  Word(HIWORD(value));
}

void DlgTemplateEx::Short(int value) {
  Word(static_cast<WORD>(static_cast<short>(value)));
}

void DlgTemplateEx::Text(std::wstring_view text) {
  for (const wchar_t c : text) Word(static_cast<WORD>(c));
  Word(0);
}

void DlgTemplateEx::AlignToDword() {
  if (words_.size() % 2 != 0) Word(0);
}

}  // namespace tolvane::win32
