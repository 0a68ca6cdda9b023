#include "dialog/DialogCore.h"

#include <array>
#include <utility>

#include "dialog/Bindings.h"
#include "dialog/DialogHost.h"
#include "dialog/ParamControls.h"
#include "dialog/ParamRequests.h"
#include "dialog/PortPanel.h"
#include "model/ControlIds.h"
#include "model/LinkContext.h"
#include "protocol/LinkWorker.h"

namespace tolvane {
namespace {

struct ClickHandler {
  ControlId id;
  void (ParamRequests::*handler)();
};

// The parameter area's buttons and their handlers.
constexpr std::array kRequestHandlers{
    ClickHandler{IDC_READ, &ParamRequests::OnRead},
    ClickHandler{IDC_SET_POWER, &ParamRequests::OnSetPower},
    ClickHandler{IDC_GET_POWER, &ParamRequests::OnGetPower},
    ClickHandler{IDC_SET_BAND, &ParamRequests::OnSetBand},
    ClickHandler{IDC_GET_BAND, &ParamRequests::OnGetBand},
    ClickHandler{IDC_SET_UART_BAUD, &ParamRequests::OnSetUartBaud},
    ClickHandler{IDC_GET_UART_BAUD, &ParamRequests::OnGetUartBaud},
    ClickHandler{IDC_SET_CODE, &ParamRequests::OnSetCode},
    ClickHandler{IDC_GET_CODE, &ParamRequests::OnGetCode},
    ClickHandler{IDC_SET_BANDWIDTH, &ParamRequests::OnSetBandwidth},
    ClickHandler{IDC_GET_BANDWIDTH, &ParamRequests::OnGetBandwidth},
    ClickHandler{IDC_SET_HOPPING, &ParamRequests::OnSetHopping},
    ClickHandler{IDC_GET_HOPPING, &ParamRequests::OnGetHopping},
    ClickHandler{IDC_SET_MODE, &ParamRequests::OnSetMode},
    ClickHandler{IDC_GET_MODE, &ParamRequests::OnGetMode},
    ClickHandler{IDC_ENC_DISABLE, &ParamRequests::OnEncryptionDisable},
    ClickHandler{IDC_ENC_ENABLE, &ParamRequests::OnEncryptionEnable},
    ClickHandler{IDC_HOPPING, &ParamRequests::OnHopping},
    ClickHandler{IDC_FIXED, &ParamRequests::OnFixed},
    ClickHandler{IDC_P2P, &ParamRequests::OnPointToPoint},
    ClickHandler{IDC_REPEATER, &ParamRequests::OnRepeater},
};

}  // namespace

DialogCore::DialogCore(LinkContext& ctx, DialogOps& dialog, DialogHost& host,
                       PortLocations where)
    : ctx_(ctx),
      dialog_(dialog),
      host_(host),
      bindings_(std::make_unique<Bindings>(ctx, dialog, host)),
      portPanel_(std::make_unique<PortPanel>(ctx, dialog, host, std::move(where))),
      requests_(std::make_unique<ParamRequests>(ctx, dialog, *bindings_)) {}

DialogCore::~DialogCore() {
  StopWorker();
}

void DialogCore::Initialise() {
  bindings_->Push();
  portPanel_->Initialise();
  ctx_.SetRefreshPoster([host = &host_] { host->PostLogRefresh(); });
}

void DialogCore::StartWorker(DialogOps& workerOps) {
  worker_ = std::make_unique<LinkWorker>(ctx_, workerOps);
  worker_->Start();
}

void DialogCore::StopWorker() {
  if (worker_) worker_->Stop();
  ctx_.SetRefreshPoster(nullptr);
}

bool DialogCore::OnClick(int id) {
  switch (id) {
    case IDC_OPEN:
      portPanel_->Open();
      return true;
    case IDC_CLOSE:
      portPanel_->Close();
      return true;
    case IDC_REFRESH:
      portPanel_->Refresh();
      return true;
    case IDC_CLEAR:
      OnClearWindow();
      return true;
    default:
      break;
  }
  for (const ClickHandler& entry : kRequestHandlers) {
    if (entry.id != id) continue;
    ((*requests_).*entry.handler)();
    return true;
  }
  return false;
}

void DialogCore::OnLogRefresh() {
  bindings_->Push();
  host_.ScrollLogWindowToEnd();
}

void DialogCore::OnClearWindow() {
  bindings_->log().Clear();
  host_.FocusLogWindow();
}

void DialogCore::OnOK() {
  bindings_->Pull();
}

void DialogCore::EnableParamControls(bool on) {
  tolvane::EnableParamControls(dialog_, on);
}

void DialogCore::PushBindings() {
  bindings_->Push();
}

void DialogCore::PullBindings() {
  bindings_->Pull();
}

}  // namespace tolvane
