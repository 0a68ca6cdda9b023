#pragma once

#include <QObject>
#include <QThread>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace tolvane {

// Carries out work for other threads on the thread this object lives in (the UI thread) and
// makes the caller wait for it. Closing releases every waiting caller at once with a neutral
// result, drops work still queued and refuses new work, so a dialog that is going away can
// stop its worker without either side waiting for the other.
class UiDispatcher : public QObject {
 public:
  explicit UiDispatcher(QObject* parent = nullptr);

  // Runs `work` here and returns its result; on this object's own thread it runs directly.
  // `work` must not refer to the caller's stack: after Close the caller may be gone while
  // `work` is still running.
  template <class Result, class Work>
  Result Call(Work work, Result neutral) {
    if (QThread::currentThread() == thread()) return work();
    auto result = std::make_shared<std::optional<Result>>();
    const bool ran = RunAndWait([result, work = std::move(work)]() mutable { *result = work(); });
    return ran && result->has_value() ? std::move(**result) : neutral;
  }

  template <class Work>
  void Call(Work work) {
    if (QThread::currentThread() == thread()) {
      work();
      return;
    }
    RunAndWait(std::function<void()>(std::move(work)));
  }

  void Close();
  bool closed() const;

 private:
  // True when `work` ran to its end before Close.
  bool RunAndWait(std::function<void()> work);

  mutable std::mutex mutex_;
  std::condition_variable finished_;
  bool closed_ = false;
};

}  // namespace tolvane
