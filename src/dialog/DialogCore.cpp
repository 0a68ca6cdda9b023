#include "dialog/DialogCore.h"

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
  return requests_->OnClick(id);
}

void DialogCore::OnLogRefresh() {
  // A refresh posted before a Close may be handled after it: it must not put the closed
  // module's code and channel back into the controls the Close cleared. The texts stay, and
  // the first refresh once a port is open again shows them.
  if (ctx_.IsPortOpen()) {
    bindings_->Push();
  } else {
    bindings_->log().Push();
  }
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
