#pragma once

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

  void OnRead();
  void OnSetPower();
  void OnGetPower();
  void OnSetBand();
  void OnGetBand();
  void OnSetUartBaud();
  void OnGetUartBaud();
  void OnSetCode();
  void OnGetCode();
  void OnSetBandwidth();
  void OnGetBandwidth();
  void OnSetHopping();
  void OnGetHopping();
  void OnSetMode();
  void OnGetMode();

  void OnEncryptionDisable();
  void OnEncryptionEnable();
  void OnHopping();
  void OnFixed();
  void OnPointToPoint();
  void OnRepeater();

 private:
  void SetCodeFromField();
  // Chooses fixedFreqText for a fixed-frequency set; false when the user must be warned.
  bool ChooseFixedFrequency();

  LinkContext& ctx_;
  DialogOps& dialog_;
  Bindings& bindings_;
};

}  // namespace tolvane
