/*
 * Keeps the window and the shared log in step by remembering the length and a short tail of the
 * text last shown. Push works out the change under the context lock and hands it to the host once
 * the lock is released. Pull and Clear likewise change logText under the lock and touch the window
 * outside it. Each path ends its locked part in NoteShown, which sets the baseline for the next
 * comparison.
 */
#include "dialog/LogBinding.h"

#include "dialog/DialogHost.h"
#include "model/ContextLock.h"
#include "model/LinkContext.h"

namespace tolvane {
namespace {

constexpr size_t kTailSize = 64;

std::string TailOf(const std::string& text) {
  return text.size() <= kTailSize ? text : text.substr(text.size() - kTailSize);
}

}  // namespace

LogBinding::LogBinding(LinkContext& ctx, DialogHost& host) : ctx_(ctx), host_(host) {}

LogBinding::Update LogBinding::TakeUpdate(const std::string& log, bool windowEdited) {
  // The size test must come first, as it keeps the compare position inside the log. With
  // shownSize_ 100 and a 64-byte tail, bytes 36 to 99 must match and the new text starts at byte
  // 100.
  const bool stillAppended =
      !windowEdited && log.size() >= shownSize_ &&
      log.compare(shownSize_ - shownTail_.size(), shownTail_.size(), shownTail_) == 0;
  Update update;
  if (stillAppended) {
    update.text = log.substr(shownSize_);
    update.afterCarriageReturn = !shownTail_.empty() && shownTail_.back() == '\r';
  } else {
    update.replaceAll = true;
    update.text = log;
  }
  // Must follow the reads of shownSize_ and shownTail_ above, because it overwrites both.
  NoteShown(log);
  return update;
}

void LogBinding::NoteShown(const std::string& logText) {
  shownSize_ = logText.size();
  shownTail_ = TailOf(logText);
}

void LogBinding::Push() {
  const bool edited = host_.LogWindowEdited();
  Update update;
  {
    ContextLock hold(ctx_.mutex);
    update = TakeUpdate(ctx_.logText, edited);
  }
  Apply(update);
}

void LogBinding::Apply(const Update& update) {
  if (update.replaceAll) {
    host_.ReplaceLogWindowText(update.text);
  } else if (!update.text.empty()) {
    host_.AppendToLogWindow(update.text, update.afterCarriageReturn);
  }
}

void LogBinding::Pull() {
  if (!host_.LogWindowEdited()) return;  // the window shows what logText held: nothing typed
  const std::string typed = host_.LogWindowText();
  {
    ContextLock hold(ctx_.mutex);
    std::string& log = ctx_.logText;
    const bool appendedSincePush =
        log.size() >= shownSize_ &&
        log.compare(shownSize_ - shownTail_.size(), shownTail_.size(), shownTail_) == 0;
    std::string appended = appendedSincePush ? log.substr(shownSize_) : std::string();
    log = typed + appended;
    // Notes only the typed part, since the window does not show the appended lines yet; the next
    // Push then adds them.
    NoteShown(typed);
  }
  host_.AcceptLogWindowEdits();
}

void LogBinding::Clear() {
  {
    ContextLock hold(ctx_.mutex);
    ctx_.logText.clear();
    NoteShown(ctx_.logText);
  }
  host_.ReplaceLogWindowText({});
}

}  // namespace tolvane
