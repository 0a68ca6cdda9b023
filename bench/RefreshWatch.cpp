/*
 * Calls back from an event filter, so before the dialog itself gets the event, and then lets the
 * event go on.
 */
#include "RefreshWatch.h"

#include <QEvent>

#include "ui/CAssistantDlg.h"

namespace tolvane::bench {

RefreshWatch::RefreshWatch(QObject& dialog, std::function<void()> seen) : seen_(std::move(seen)) {
  dialog.installEventFilter(this);  // removed with this object
}

bool RefreshWatch::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == kLogRefreshEvent) seen_();
  return QObject::eventFilter(watched, event);
}

}  // namespace tolvane::bench
