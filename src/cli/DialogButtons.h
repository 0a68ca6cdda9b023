#pragma once

namespace tolvane {
struct LinkContext;
}

namespace tolvane::cli {

class HeadlessDialog;

// Presses the dialog's request buttons on the headless dialog, after the caller has chosen
// the values in its controls as a user would.
//
// INTERIM: the dialog's own handlers (ParamRequests) still live in the Qt library. Until they
// are reachable without Qt, each button here does what its handler does once the input has
// passed the handler's checks (the command line checks every value before anything is sent):
// store the value to send, then start the request. When the handlers move into the toolkit-free
// dialog library, this class is replaced by calls to them.
class DialogButtons {
 public:
  DialogButtons(LinkContext& ctx, HeadlessDialog& dialog) : ctx_(ctx), dialog_(dialog) {}

  void Read();
  void GetPower();
  void SetPower();      // IDC_POWER's selection
  void SetBand();       // IDC_BAND's selection; refused (logged) on the compact model
  void SetBandwidth();  // IDC_BANDWIDTH's selection
  void SetUartBaud();   // IDC_UART_BAUD's selection
  void SetCode();       // IDC_ENC_DISABLE, or IDC_ENC_ENABLE with IDC_CODE's text
  void Hopping();       // the option button: hopping
  void Fixed();         // the option button: fixed (fills IDC_FIXED_FREQ)
  void SetHopping();    // hopping, or IDC_FIXED_FREQ's selection
  void SetMode();       // IDC_P2P, or IDC_REPEATER with IDC_MODE's selection

 private:
  LinkContext& ctx_;
  HeadlessDialog& dialog_;
};

}  // namespace tolvane::cli
