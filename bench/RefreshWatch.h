#pragma once

#include <QObject>
#include <functional>

namespace tolvane::bench {

// While it lives, calls `seen` each time the watched dialog is about to handle a log refresh
// request.
class RefreshWatch : public QObject {
 public:
  RefreshWatch(QObject& dialog, std::function<void()> seen);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void()> seen_;
};

}  // namespace tolvane::bench
