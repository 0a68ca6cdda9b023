#pragma once

namespace tolvane {
struct LinkContext;
}

namespace tolvane::cli {

class HeadlessDialog;

// Presses the dialog's request and option buttons on the headless dialog, after the caller has
// chosen the values in its controls as a user would.
//
// INTERIM: the dialog's own handlers (ParamRequests) still live in the Qt library. Until they
// are reachable without Qt, each button here does what its handler does once the input has
// passed the handler's checks (the command line checks every value before anything is sent):
// store the value to send, then start the request. When the handlers move into the toolkit-free
// dialog library, this class is replaced by them: the methods carry the handlers' names.
class DialogButtons {
 public:
  DialogButtons(LinkContext& ctx, HeadlessDialog& dialog) : ctx_(ctx), dialog_(dialog) {}

  void OnRead();
  void OnGetPower();
  void OnSetPower();           // IDC_POWER's selection
  void OnSetBand();            // IDC_BAND's selection; refused (logged) on the compact model
  void OnSetBandwidth();       // IDC_BANDWIDTH's selection
  void OnSetUartBaud();        // IDC_UART_BAUD's selection
  void OnSetCode();            // IDC_ENC_DISABLE, or IDC_ENC_ENABLE with IDC_CODE's text
  void OnHopping();            // the option button: hopping
  void OnFixed();              // the option button: fixed (fills IDC_FIXED_FREQ)
  void OnSetHopping();         // hopping, or IDC_FIXED_FREQ's selection
  void OnSetMode();            // IDC_P2P, or IDC_REPEATER with IDC_MODE's selection
  void OnEncryptionDisable();  // the option buttons: what a click does besides the check
  void OnEncryptionEnable();
  void OnPointToPoint();
  void OnRepeater();

 private:
  LinkContext& ctx_;
  HeadlessDialog& dialog_;
};

}  // namespace tolvane::cli
