#pragma once

#include "model/LinkContext.h"
#include "win32ui/Win32Api.h"

namespace tolvane::win32 {

// The application: runs the main dialog modally and ends when it closes.
class CAssistantApp {
 public:
  explicit CAssistantApp(HINSTANCE instance) : instance_(instance) {}
  int InitInstance();

 private:
  HINSTANCE instance_;
  LinkContext ctx_;
};

}  // namespace tolvane::win32
