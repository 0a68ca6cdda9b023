#pragma once

#include <string>

namespace tolvane {

class DialogHost;
struct LinkContext;

// Binds the log text to the log window.
//
// A push shows logText. The worker only ever appends to logText, so while the window still
// shows exactly what the last push put there, a push appends just the new end; otherwise
// (the user typed or pasted, or logText was replaced) it sets the whole text.
//
// A pull takes what the user typed into the log: when the window differs from the last push,
// logText becomes the window's text followed by whatever the worker appended since that push.
// A pull never drops an appended line; with nothing typed it leaves logText as it is.
class LogBinding {
 public:
  LogBinding(LinkContext& ctx, DialogHost& host);

  // Both take the context lock for their access to logText.
  void Push();
  void Pull();
  // Clear Window: empties the window and logText.
  void Clear();

 private:
  struct Update {
    bool replaceAll = false;
    std::string text;
    bool afterCarriageReturn = false;
  };
  // `logText` as read under the context lock.
  Update TakeUpdate(const std::string& logText, bool windowEdited);
  void Apply(const Update& update);
  void NoteShown(const std::string& logText);  // what the window now shows, in log form

  LinkContext& ctx_;
  DialogHost& host_;
  size_t shownSize_ = 0;   // bytes of logText the window shows
  std::string shownTail_;  // their last bytes, to notice a logText replaced behind our back
};

}  // namespace tolvane
