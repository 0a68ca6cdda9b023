#include "dialog/HeadlessHost.h"

namespace tolvane {

void HeadlessHost::ReplaceLogWindowText(std::string_view log) {
  window_ = log;
}

// The log's "\r\n" line ends are kept as they are, so a lone "\r" needs no joining.
void HeadlessHost::AppendToLogWindow(std::string_view text, bool /*afterCarriageReturn*/) {
  window_ += text;
}

std::string HeadlessHost::LogWindowText() {
  return window_;
}

bool HeadlessHost::LogWindowEdited() {
  return false;
}

void HeadlessHost::AcceptLogWindowEdits() {}
void HeadlessHost::ScrollLogWindowToEnd() {}
void HeadlessHost::FocusLogWindow() {}
void HeadlessHost::PostLogRefresh() {}

}  // namespace tolvane
