#include <cstdio>

#include "dialog/StartOptions.h"
#include "ui/CAssistantApp.h"

int main(int argc, char** argv) {
  // --help and --version are answered before Qt starts, so they need no display.
  if (const auto answer = tolvane::AnswerWithoutWindow({argv + 1, argv + argc})) {
    std::fputs(answer->c_str(), stdout);
    return 0;
  }
  tolvane::CAssistantApp app(argc, argv);
  return app.InitInstance();
}
