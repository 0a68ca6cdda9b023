#pragma once

#include <string>
#include <string_view>

namespace tolvane::cli {

// Where a command's report goes: standard output and standard error, or, while an
// OutputCapture lives on the calling thread, that capture. Commands run on several ports at
// once each print into a capture of their own, and the reports are printed whole, one port
// after another, once every port is done.
void PrintOut(std::string_view text);
void PrintErr(std::string_view text);

// True while the calling thread's output is captured (no terminal progress then).
bool OutputCaptured();

class OutputCapture {
 public:
  OutputCapture();
  ~OutputCapture();
  OutputCapture(const OutputCapture&) = delete;
  OutputCapture& operator=(const OutputCapture&) = delete;

  const std::string& out() const { return out_; }
  const std::string& err() const { return err_; }

 private:
  friend void PrintOut(std::string_view text);
  friend void PrintErr(std::string_view text);

  std::string out_;
  std::string err_;
  OutputCapture* outer_;
};

}  // namespace tolvane::cli
