#include "ui/CAssistantApp.h"

int main(int argc, char** argv) {
  tolvane::CAssistantApp app(argc, argv);
  return app.InitInstance();
}
