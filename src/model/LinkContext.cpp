/*
 * Gives other code locked access to the shared link state and keeps its request records and log.
 * The read accessors copy under the lock and return by value, so callers can use the result after
 * it is released. AddRecord, ResetOnClose and ClosePort take no lock themselves; the port row
 * calls the last two with the mutex held.
 */
#include "LinkContext.h"

#include "model/ContextLock.h"

namespace tolvane {

LinkContext::LinkContext() = default;
LinkContext::~LinkContext() = default;

LinkContext::Learnt LinkContext::LearntSettings() const {
  // One hold covers both fields, so the pair belongs to the same moment.
  ContextLock hold(mutex);
  return {band, bandwidthMHz};
}

LinkContext::Progress LinkContext::RequestProgress() const {
  ContextLock hold(mutex);
  return {rxState, pendingOp, readAll};
}

bool LinkContext::IsPortOpen() const {
  ContextLock hold(mutex);
  return portOpen;
}

bool LinkContext::IsCompactModel() const {
  ContextLock hold(mutex);
  return compactModel;
}

bool LinkContext::IsFixedMode() const {
  ContextLock hold(mutex);
  return fixedMode;
}

std::string LinkContext::LogText() const {
  ContextLock hold(mutex);
  return logText;
}

std::vector<RequestRecord> LinkContext::RecordsAfter(std::uint64_t serial) const {
  ContextLock hold(mutex);
  std::vector<RequestRecord> after;
  for (const RequestRecord& record : records) {
    if (record.serial > serial) after.push_back(record);
  }
  return after;
}

std::uint64_t LinkContext::LastRecordSerial() const {
  ContextLock hold(mutex);
  return lastRecordSerial;
}

void LinkContext::AddRecord(RequestRecord record) {
  // Replaces any serial the caller set. Serials rise by one, which lets RecordsAfter select by
  // comparison.
  record.serial = ++lastRecordSerial;
  // Drops the oldest record first, since new ones go at the end.
  if (records.size() >= kKeptRecords) records.erase(records.begin());
  records.push_back(std::move(record));
}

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

void LinkContext::ClosePort() {
  portOpen = false;
  hPort.reset();
  ++portCloses;
}

void LinkContext::AppendLog(std::string_view text) {
  {
    ContextLock hold(mutex);
    logText.append(text);
  }
  // Runs after the hold above has ended; the mutex is not recursive, so a poster that locked the
  // context would otherwise deadlock.
  PostRefresh();
}

void LinkContext::PostRefresh() const {
  // Held during the call, so once SetRefreshPoster returns the old poster is no longer running. A
  // poster must therefore not call back into either method.
  ContextLock hold(posterMutex_);
  if (refreshPoster_) refreshPoster_();
}

void LinkContext::SetRefreshPoster(std::function<void()> poster) {
  std::function<void()> old;
  {
    ContextLock hold(posterMutex_);
    old.swap(refreshPoster_);
    refreshPoster_ = std::move(poster);
  }
  // The old poster's captures are destroyed outside the lock.
}

}  // namespace tolvane
