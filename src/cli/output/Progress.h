#pragma once

#include <cstddef>
#include <string_view>

namespace tolvane::cli {

// One line of progress on standard error, rewritten in place, shown only when it is `wanted`
// and standard error is a terminal (a console on Windows): a script or a log file never gets
// it.
class Progress {
 public:
  explicit Progress(bool wanted);
  ~Progress();
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  void Show(std::string_view text);
  void Clear();

 private:
  bool enabled_;
  size_t shown_ = 0;  // characters of the line now shown
};

}  // namespace tolvane::cli
