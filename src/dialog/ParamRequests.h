#pragma once

#include <optional>

namespace tolvane {

class Bindings;
class DialogOps;
struct LinkContext;

// The handlers of the parameter area: each request button checks what the user chose,
// stores the value to send and starts the request; the option buttons only switch controls
// and context flags. Handlers never wait for the module. UI thread only.
class ParamRequests {
 public:
  ParamRequests(LinkContext& ctx, DialogOps& dialog, Bindings& bindings);

  // A click on the button `id` of the parameter area: runs its handler. False when `id` is
  // none of them. The Set buttons that send a list's selected item, and the buttons that
  // only start a read, are rows of tables; the buttons below have rules of their own.
  bool OnClick(int id);

  void OnSetCode();
  void OnGetCode();
  void OnSetHopping();
  void OnSetMode();

  void OnEncryptionDisable();
  void OnEncryptionEnable();
  void OnHopping();
  void OnFixed();
  void OnPointToPoint();
  void OnRepeater();

 private:
  void SetCodeFromField();
  // The channel value a fixed-frequency set sends; none when the user was warned instead.
  std::optional<int> ChooseFixedChannel();

  LinkContext& ctx_;
  DialogOps& dialog_;
  Bindings& bindings_;
};

}  // namespace tolvane
