// The assistant's start exactly as its own main() does it, with a probe that reports when the
// dialog is first shown and then closes it (see ShownProbe). Run by tolvane-bench-startup.
#include "ShownProbe.h"
#include "ui/CAssistantApp.h"

int main(int argc, char** argv) {
  tolvane::CAssistantApp app(argc, argv);
  tolvane::bench::ShownProbe probe(app);
  return app.InitInstance();
}
