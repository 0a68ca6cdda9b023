/*
 * Fills the port list, opens the selected port and brings the dialog back to its closed state.
 * ListPorts fills the list box and ctx_.ports from one enumeration in the same order, which lets
 * Open use the selected index to look up the port number. Open changes the controls only after the
 * port has opened, so a refused or failed attempt leaves them as they were. Context fields are
 * accessed under short lock holds, with the dialog calls made between them.
 */
#include "dialog/PortPanel.h"

#include <array>
#include <cstdio>
#include <string>
#include <utility>

#include "dialog/DialogHost.h"
#include "dialog/DialogTexts.h"
#include "dialog/ParamControls.h"
#include "model/ContextLock.h"
#include "model/ControlIds.h"
#include "model/LinkContext.h"
#include "model/ParamTables.h"
#include "protocol/CommandSending.h"
#include "protocol/DialogOps.h"
#include "protocol/OptionPairs.h"

namespace tolvane {
namespace {

using namespace texts;

constexpr std::array kLearntLists{IDC_FIXED_FREQ, IDC_MODE,  IDC_BAND,
                                  IDC_BANDWIDTH,  IDC_POWER, IDC_UART_BAUD};

// Only the format's data pointer is passed, so the format must be null-terminated. Text longer
// than 31 characters is cut.
std::string PortItemText(int number) {
  char text[32];
  std::snprintf(text, sizeof text, kPortItemFormat.data(), number);
  return text;
}

}  // namespace

PortPanel::PortPanel(LinkContext& ctx, DialogOps& dialog, DialogHost& host, PortLocations where)
    : ctx_(ctx), dialog_(dialog), host_(host), where_(std::move(where)) {}

void PortPanel::Initialise() {
  dialog_.EnableWindow(IDC_CLOSE, false);
  ListPorts();
}

void PortPanel::Refresh() {
  ListPorts();
}

// Enumerates, switches the parameter area off, refills the list selecting its first item,
// and leaves the worker idle.
void PortPanel::ListPorts() {
  std::vector<PortInfo> found = EnumeratePorts(where_);
  EnableParamControls(dialog_, false);
  dialog_.ResetContent(IDC_COM_PORT);
  int index = 0;
  for (const PortInfo& port : found) {
    dialog_.InsertString(IDC_COM_PORT, index, PortItemText(port.number));
    // Both calls for a port get the same index, which advances only after the second.
    host_.DescribePortItem(index++, port);
  }
  dialog_.SetCurSel(IDC_COM_PORT, 0);  // no selection in an empty list
  ContextLock hold(ctx_.mutex);
  // Comes after the loop because the move gives up the contents of found.
  ctx_.ports = std::move(found);
  ctx_.rxState = RX_IDLE;
}

void PortPanel::Open() {
  if (ctx_.IsPortOpen()) return;
  const int portIndex = dialog_.GetCurSel(IDC_COM_PORT);
  // Stays 0 when the index is negative or past the stored ports, and 0 is refused below as no
  // port.
  int portNumber = 0;
  {
    ContextLock hold(ctx_.mutex);
    if (portIndex >= 0 && portIndex < ctx_.portCount()) {
      portNumber = ctx_.ports[static_cast<size_t>(portIndex)].number;
    }
  }
  if (portNumber == 0) {
    dialog_.Warn(kInvalidPort, kPortConfig);
    return;
  }
  const int baudIndex = dialog_.GetCurSel(IDC_PORT_BAUD);
  // Keeps the index into kBaudRates in range; no selection gives a negative index and is refused
  // too.
  if (baudIndex < 0 || baudIndex >= static_cast<int>(kBaudRates.size())) {
    dialog_.Warn(kInvalidBaudrate, kPortConfig);
    return;
  }
  std::unique_ptr<SerialPort> port;
  switch (OpenPort(where_, portNumber, kBaudRates[static_cast<size_t>(baudIndex)], port)) {
    case OpenStatus::OpenFailed:
      dialog_.Warn(kOpenPortFailed, kPortConfig);
      return;
    case OpenStatus::ConfigFailed:
      return;  // already closed again; nothing changes
    case OpenStatus::Opened:
      break;
  }
  ShowClosedRow(false);
  ContextLock hold(ctx_.mutex);
  // The handle and the flag change under one hold, so code that takes the lock sees both or
  // neither.
  ctx_.hPort = std::move(port);
  ctx_.portOpen = true;
}

void PortPanel::Close() {
  bool open = false;
  {
    // The command has to be written before ClosePort below drops the handle.
    ContextLock hold(ctx_.mutex);
    open = ctx_.portOpen;
    // Ask the module to leave its configuration mode; no answer is awaited.
    if (open && ctx_.hPort) ctx_.hPort->Write(kExitConfigCommand);
  }
  if (!open) {
    dialog_.Warn(kNoPortOpen, kPortConfig);
    return;
  }
  {
    ContextLock hold(ctx_.mutex);
    ctx_.ClosePort();
  }
  ShowClosedRow(true);
  ClearLearntControls();
  // A new hold, because the dialog calls above must not run under the context lock: a control
  // operation may wait for the UI thread, which needs that lock.
  ContextLock hold(ctx_.mutex);
  ctx_.ResetOnClose();
}

void PortPanel::ShowClosedRow(bool closed) {
  dialog_.EnableWindow(IDC_OPEN, closed);
  dialog_.EnableWindow(IDC_COM_PORT, closed);
  dialog_.EnableWindow(IDC_PORT_BAUD, closed);
  dialog_.EnableWindow(IDC_CLOSE, !closed);
  dialog_.EnableWindow(IDC_REFRESH, closed);
  EnableParamControls(dialog_, !closed);
}

void PortPanel::ClearLearntControls() {
  for (const OptionPair& pair : kOptionPairs) CheckPair(dialog_, pair, PairChoice::Neither);
  // An index of -1 means no selection, so no value learnt from the closed port stays shown.
  for (const ControlId id : kLearntLists) dialog_.SetCurSel(id, -1);
  dialog_.SetWindowText(IDC_CODE, "");
}

}  // namespace tolvane
