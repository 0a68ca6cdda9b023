#pragma once

#include <string>
#include <string_view>

class QPlainTextEdit;

namespace tolvane {

// The log window's side of the log binding on Qt: the text goes in and out in the log's
// form ("\r\n" line ends) and the window notices the user's own changes.
class LogWindow {
 public:
  explicit LogWindow(QPlainTextEdit& window);

  void Replace(std::string_view log);
  void Append(std::string_view text, bool afterCarriageReturn);
  std::string Text() const;
  bool edited() const { return edited_; }
  void AcceptEdits() { edited_ = false; }
  void ScrollToEnd();

 private:
  QPlainTextEdit& window_;
  bool edited_ = false;
  bool changingWindow_ = false;
};

}  // namespace tolvane
