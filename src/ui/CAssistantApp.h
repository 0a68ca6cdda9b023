#pragma once

#include <QApplication>

#include "model/LinkContext.h"

namespace tolvane {

// The application: one per program. InitInstance runs the main dialog modally and returns
// when it closes, which ends the program; the link context lives as long as the application.
class CAssistantApp : public QApplication {
 public:
  CAssistantApp(int& argc, char** argv);

  int InitInstance();

 private:
  LinkContext ctx_;
};

}  // namespace tolvane
