#pragma once

#include <string>
#include <string_view>

// The control operations the engine performs on the dialog, addressed by control identifier
// (see model/ControlIds.h). The Qt and Win32 dialogs carry each one out on the UI thread
// while the calling thread waits (QtOps, Win32Ops); the dialog without a screen keeps every
// control's state in memory, and tests record its use. Every implementation keeps the
// contract in tests/contract/ControlContract.h.
//
// An operation changes only what it names: it never runs a handler (as a click would), a
// list gains a selection only from SetCurSel or SelectString, and disabling the control with
// the keyboard focus hands the focus to no other control.
namespace tolvane {

class DialogOps {
 public:
  virtual ~DialogOps() = default;

  virtual void EnableWindow(int id, bool enable) = 0;
  // Sets one option button; its partner keeps its state, so a pair may end with both or
  // neither checked.
  virtual void SetCheck(int id, bool checked) = 0;
  virtual bool GetCheck(int id) = 0;
  // Selected index of a list, -1 when none.
  virtual int GetCurSel(int id) = 0;
  // Selects `index`; -1, or any index outside the list's items, leaves no selection.
  virtual void SetCurSel(int id, int index) = 0;
  // Selects the first item, from item 0 on, whose text begins with `text`, case ignored, and
  // returns its index. An empty text matches no item; without a match nothing changes and
  // the result is -1.
  virtual int SelectString(int id, std::string_view text) = 0;
  // Empties a list; no selection remains.
  virtual void ResetContent(int id) = 0;
  // Inserts at `index`, or appends for -1; an index past the end inserts nothing. The selected
  // item stays selected, and a list without a selection stays without one.
  virtual void InsertString(int id, int index, std::string_view text) = 0;
  // Edits and labels take the text; a pick-only list ignores it.
  virtual void SetWindowText(int id, std::string_view text) = 0;
  // An edit's text, or a list's selected item text (empty when none is selected).
  virtual std::string GetWindowText(int id) = 0;
  // Modal warning box owned by the dialog; returns when the user has dismissed it.
  virtual void Warn(std::string_view text, std::string_view caption) = 0;
};

}  // namespace tolvane
