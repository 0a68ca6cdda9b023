/*
 * Posts work to the UI thread while the caller sleeps on a condition variable that all callers
 * share; one mutex guards the closed flag and each caller's finished flag.
 */
#include "ui/UiDispatcher.h"

namespace tolvane {
namespace {

struct PendingWork {
  bool finished = false;
};

}  // namespace

UiDispatcher::UiDispatcher(QObject* parent) : QObject(parent) {}

bool UiDispatcher::RunAndWait(std::function<void()> work) {
  auto pending = std::make_shared<PendingWork>();
  {
    std::lock_guard hold(mutex_);
    if (closed_) return false;
  }
  // Queued with this object as context: if it is destroyed first, Qt drops the call.
  QMetaObject::invokeMethod(
      this,
      [this, pending, work = std::move(work)] {
        if (closed()) return;
        // Runs without the mutex held, so the work may itself call closed() or Close() without
        // deadlock.
        work();
        {
          std::lock_guard hold(mutex_);
          pending->finished = true;
        }
        finished_.notify_all();
      },
      Qt::QueuedConnection);
  std::unique_lock hold(mutex_);
  finished_.wait(hold, [&] { return pending->finished || closed_; });
  // Work that finished just before Close still counts as run.
  return pending->finished;
}

void UiDispatcher::Close() {
  {
    std::lock_guard hold(mutex_);
    closed_ = true;
  }
  finished_.notify_all();
}

bool UiDispatcher::closed() const {
  std::lock_guard hold(mutex_);
  return closed_;
}

}  // namespace tolvane
