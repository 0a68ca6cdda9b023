#pragma once

#include <QObject>

class QCoreApplication;

namespace tolvane::bench {

// Watches a program for its first dialog. Once the dialog has been painted for the first
// time, it prints "shown_ns=<CLOCK_MONOTONIC> rss_kb=<resident memory>" on standard output
// and closes the dialog, so the program ends as if the user had closed it.
class ShownProbe : public QObject {
 public:
  explicit ShownProbe(QCoreApplication& app);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ReportAndClose(QObject* dialog);

  bool seen_ = false;
};

}  // namespace tolvane::bench
