#include "LinkContext.h"

namespace tolvane {

LinkContext::LinkContext() = default;
LinkContext::~LinkContext() = default;

void LinkContext::ResetOnClose() {
  fixedMode = false;
  reqWorkMode = 0;
  reqPower = 0;
  band = 0;
  reqBand = 0;
  reqUartBaud = 0;
  bandwidthMHz = 0;
  reqBandwidthIndex = 0;
  keyText.Clear();
  fixedFreqText.Clear();
}

void LinkContext::AppendLog(std::string_view text) {
  {
    std::lock_guard hold(mutex);
    logText.append(text);
  }
  PostRefresh();
}

void LinkContext::PostRefresh() const {
  if (refreshPoster_) refreshPoster_();
}

void LinkContext::SetRefreshPoster(std::function<void()> poster) {
  refreshPoster_ = std::move(poster);
}

}  // namespace tolvane
