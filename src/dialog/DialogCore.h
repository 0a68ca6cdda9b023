#pragma once

#include <memory>

#include "serial/SerialPort.h"

namespace tolvane {

class Bindings;
class DialogHost;
class DialogOps;
class LinkWorker;
class ParamRequests;
class PortPanel;
struct LinkContext;

// What the main dialog decides, whatever shows it: the port row, the request handlers and
// option buttons, the bindings, the log window's refresh and Clear Window, and the worker's
// start and stop. A front end builds the controls, carries out the control operations, hands
// each button click here by control identifier and delivers the posted refresh; everything
// else it does not repeat.
//
// `dialog` acts on the controls directly (UI thread); the worker gets its own operations,
// which carry each call to the UI thread.
class DialogCore {
 public:
  DialogCore(LinkContext& ctx, DialogOps& dialog, DialogHost& host,
             PortLocations where = PortLocations::Default());
  ~DialogCore();  // stops the worker
  DialogCore(const DialogCore&) = delete;
  DialogCore& operator=(const DialogCore&) = delete;

  // The dialog's initialisation once its controls hold the template's items: the first push,
  // the closed port row with the ports listed, and the refresh requests routed to the host.
  void Initialise();
  // Starts the worker on `workerOps`, which must outlive it.
  void StartWorker(DialogOps& workerOps);
  // Stops and joins the worker; from here on refresh requests are dropped. The worker may
  // be waiting for one of its operations, so the UI thread must keep answering them (or the
  // operations must be closed) until this returns.
  void StopWorker();

  // A click on the control `id`: runs its handler. A front end hands every click here; one
  // on a control no handler belongs to does nothing and returns false.
  bool OnClick(int id);
  // The refresh: the bindings pushed (only the log while no port is open), then the log's
  // last line in view.
  void OnLogRefresh();
  void OnClearWindow();
  // Enter outside the log window pulls the bindings before the dialog ends.
  void OnOK();

  void EnableParamControls(bool on);
  void PushBindings();
  void PullBindings();

  // Handlers, also reachable while their buttons are disabled (as a message would be).
  PortPanel& portPanel() { return *portPanel_; }
  ParamRequests& requests() { return *requests_; }

 private:
  LinkContext& ctx_;
  DialogOps& dialog_;
  DialogHost& host_;
  std::unique_ptr<Bindings> bindings_;
  std::unique_ptr<PortPanel> portPanel_;
  std::unique_ptr<ParamRequests> requests_;
  std::unique_ptr<LinkWorker> worker_;
};

}  // namespace tolvane
