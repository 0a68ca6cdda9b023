/*
 * Filters the events of the whole application until a dialog gets its first paint event, then
 * reports from a zero timer and rejects the dialog.
 */
#include "ShownProbe.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <cstdio>

#include "ProcessStats.h"

namespace tolvane::bench {

ShownProbe::ShownProbe(QCoreApplication& app) : QObject(&app) {
  app.installEventFilter(this);
}

bool ShownProbe::eventFilter(QObject* watched, QEvent* event) {
  if (!seen_ && event->type() == QEvent::Paint && qobject_cast<QDialog*>(watched) != nullptr) {
    seen_ = true;
    // The dialog's children paint in the same pass, after it: report once the pass is over.
    QPointer<QObject> dialog(watched);
    // If the dialog is gone by then, the pointer is null: the figures are still printed and only
    // the reject is skipped.
    QTimer::singleShot(0, this, [this, dialog] { ReportAndClose(dialog); });
  }
  return false;
}

void ShownProbe::ReportAndClose(QObject* dialog) {
  const long long shownAt = static_cast<long long>(MonotonicNanoseconds());
  std::printf("shown_ns=%lld rss_kb=%ld\n", shownAt, ResidentKilobytes());
  // Output to a pipe is buffered, so push the line out now.
  std::fflush(stdout);
  if (auto* shown = qobject_cast<QDialog*>(dialog)) shown->reject();
}

}  // namespace tolvane::bench
