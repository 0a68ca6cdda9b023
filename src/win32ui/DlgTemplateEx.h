#pragma once

#include <string_view>
#include <vector>

#include "res/DialogTemplate.h"
#include "win32ui/Win32Api.h"

namespace tolvane::win32 {

// An extended dialog template (DLGTEMPLATEEX) in memory, made from the template data at
// start-up, for DialogBoxIndirectParam. The list items are not part of it: the dialog fills
// its lists from the same data when it initialises.
class DlgTemplateEx {
 public:
  explicit DlgTemplateEx(const DialogTemplate& source);

  const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }
  size_t sizeInBytes() const { return words_.size() * sizeof(WORD); }

 private:
  void WriteHeader(const DialogTemplate& source);
  void WriteControl(const ControlTemplate& control);
  void Word(WORD value);
  void Dword(DWORD value);
  void Short(int value);
  void Text(std::wstring_view text);  // NUL-terminated
  void AlignToDword();

  std::vector<WORD> words_;
};

}  // namespace tolvane::win32
