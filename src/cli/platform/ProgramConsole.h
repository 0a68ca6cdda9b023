#pragma once

#include <string>
#include <vector>

namespace tolvane::cli {

// What the program sets up for its run on the console it was started from, undone when the
// run ends: on Windows, UTF-8 output (so that the console's code page garbles no text; the
// code page it had is given back) and the arguments as UTF-8, as Linux passes them.
class ProgramConsole {
 public:
  ProgramConsole(int argc, char** argv);
  ~ProgramConsole();
  ProgramConsole(const ProgramConsole&) = delete;
  ProgramConsole& operator=(const ProgramConsole&) = delete;

  int argc() const { return static_cast<int>(arguments_.size()); }
  char** argv() { return pointers_.data(); }

 private:
  std::vector<std::string> arguments_;
  std::vector<char*> pointers_;  // into arguments_, ending in a null pointer
};

}  // namespace tolvane::cli
