/*
 * Builds the application object and returns InitInstance's result as the exit code.
 */
#include "win32ui/CAssistantApp.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  tolvane::win32::CAssistantApp app(instance);
  return app.InitInstance();
}
