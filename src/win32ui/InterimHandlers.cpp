/*
 * Answers the port row, Read and Clear Window, and copies the log, code and frequency selection
 * between the controls and LinkContext. The handlers touch controls with ctx_.mutex released and
 * take the mutex only for the context, so a warning box does not hold up a thread that needs the
 * same data. ListPorts fills ctx_.ports, Open picks from it and stores the opened port, and Close
 * undoes that.
 */
#include "win32ui/InterimHandlers.h"

#include <array>
#include <cstdio>
#include <mutex>
#include <string>

#include "model/ControlIds.h"
#include "model/LinkContext.h"
#include "model/ParamTables.h"
#include "protocol/LinkEngine.h"
#include "ui/DialogTexts.h"
#include "ui/ParamControls.h"
#include "win32ui/ControlOps.h"

namespace tolvane::win32 {
namespace {

using namespace texts;

constexpr std::array kOptionButtons{IDC_FIXED,      IDC_HOPPING, IDC_ENC_DISABLE,
                                    IDC_ENC_ENABLE, IDC_P2P,     IDC_REPEATER};
constexpr std::array kLearntLists{IDC_FIXED_FREQ, IDC_MODE,  IDC_BAND,
                                  IDC_BANDWIDTH,  IDC_POWER, IDC_UART_BAUD};

std::string PortItemText(int number) {
  char text[32];
  std::snprintf(text, sizeof text, kPortItemFormat.data(), number);
  return text;
}

}  // namespace

InterimHandlers::InterimHandlers(LinkContext& ctx, ControlOps& controls)
    : ctx_(ctx), controls_(controls) {}

void InterimHandlers::Initialise() {
  controls_.EnableWindow(IDC_CLOSE, false);
  ListPorts();
}

void InterimHandlers::Refresh() {
  ListPorts();
}

// Enumerates, switches the parameter area off, refills the list selecting its first item,
// and leaves the worker idle.
void InterimHandlers::ListPorts() {
  std::vector<PortInfo> found = EnumeratePorts(where_);
  EnableParamControls(controls_, false);
  controls_.ResetContent(IDC_COM_PORT);
  int index = 0;
  for (const PortInfo& port : found) {
    controls_.InsertString(IDC_COM_PORT, index++, PortItemText(port.number));
  }
  // An empty list has no item 0 to select; Open then finds no port number and warns.
  controls_.SetCurSel(IDC_COM_PORT, 0);
  std::lock_guard hold(ctx_.mutex);
  // ctx_.ports keeps the order of the list items, because Open uses the selected index for both:
  // item 1 is ctx_.ports[1].
  ctx_.ports = std::move(found);
  ctx_.rxState = RX_IDLE;
}

void InterimHandlers::Open() {
  // 0 means that no listed port is selected: an index of -1, or one past the end of ctx_.ports,
  // leaves it so and ends in the warning below.
  int portNumber = 0;
  const int portIndex = controls_.GetCurSel(IDC_COM_PORT);
  {
    std::lock_guard hold(ctx_.mutex);
    if (ctx_.portOpen) return;
    if (portIndex >= 0 && portIndex < ctx_.portCount()) {
      portNumber = ctx_.ports[static_cast<size_t>(portIndex)].number;
    }
  }
  if (portNumber == 0) {
    controls_.Warn(kInvalidPort, kPortConfig);
    return;
  }
  const int baudIndex = controls_.GetCurSel(IDC_PORT_BAUD);
  if (baudIndex < 0 || baudIndex >= static_cast<int>(kBaudRates.size())) {
    controls_.Warn(kInvalidBaudrate, kPortConfig);
    return;
  }
  std::unique_ptr<SerialPort> port;
  switch (OpenPort(where_, portNumber, kBaudRates[static_cast<size_t>(baudIndex)], port)) {
    case OpenStatus::OpenFailed:
      controls_.Warn(kOpenPortFailed, kPortConfig);
      return;
    case OpenStatus::ConfigFailed:
      return;  // already closed again; nothing changes
    case OpenStatus::Opened:
      break;
  }
  // Reached only with an opened and configured port; each return above leaves the row's controls
  // and the context as they were.
  ShowClosedRow(false);
  std::lock_guard hold(ctx_.mutex);
  ctx_.hPort = std::move(port);
  ctx_.portOpen = true;
}

void InterimHandlers::Close() {
  bool open = false;
  {
    std::lock_guard hold(ctx_.mutex);
    open = ctx_.portOpen;
    // Ask the module to leave its configuration mode; no answer is awaited.
    if (open && ctx_.hPort) ctx_.hPort->Write("ATE");
  }
  if (!open) {
    controls_.Warn(kNoPortOpen, kPortConfig);
    return;
  }
  {
    // The port object goes only now, after the ATE above was written. The mutex was let go in
    // between so that the warning shows without it.
    std::lock_guard hold(ctx_.mutex);
    ctx_.portOpen = false;
    ctx_.hPort.reset();
  }
  ShowClosedRow(true);
  ClearLearntControls();
  std::lock_guard hold(ctx_.mutex);
  ctx_.ResetOnClose();
}

void InterimHandlers::ShowClosedRow(bool closed) {
  controls_.EnableWindow(IDC_OPEN, closed);
  controls_.EnableWindow(IDC_COM_PORT, closed);
  controls_.EnableWindow(IDC_PORT_BAUD, closed);
  controls_.EnableWindow(IDC_CLOSE, !closed);
  controls_.EnableWindow(IDC_REFRESH, closed);
  EnableParamControls(controls_, !closed);
}

void InterimHandlers::ClearLearntControls() {
  for (const ControlId id : kOptionButtons) controls_.SetCheck(id, false);
  for (const ControlId id : kLearntLists) controls_.SetCurSel(id, -1);
  controls_.SetWindowText(IDC_CODE, "");
}

void InterimHandlers::Read() {
  {
    std::lock_guard hold(ctx_.mutex);
    // Set before StartRequest, so the flag is already there when the request is taken up.
    ctx_.readAll = true;
  }
  StartRequest(ctx_, OP_READ_ALL);
}

void InterimHandlers::ClearWindow() {
  controls_.SetWindowText(IDC_LOG, "");
  controls_.SetFocus(IDC_LOG);
  std::lock_guard hold(ctx_.mutex);
  ctx_.logText.clear();
}

// The three texts are copied under one lock, so they belong to the same moment, and the controls
// are then filled from the copies.
void InterimHandlers::OnLogRefresh() {
  std::string log;
  std::string code;
  std::string selection;
  {
    std::lock_guard hold(ctx_.mutex);
    log = ctx_.logText;
    code = ctx_.codeText;
    selection = ctx_.fixedFreqSel;
  }
  controls_.SetWindowText(IDC_LOG, log);
  controls_.SetWindowText(IDC_CODE, code);
  controls_.SelectStartingWith(IDC_FIXED_FREQ, selection);
  controls_.ScrollToEnd(IDC_LOG);
}

// The reverse of OnLogRefresh: all three controls are read first, then stored together under the
// lock.
void InterimHandlers::PullBindings() {
  const std::string log = controls_.GetWindowText(IDC_LOG);
  const std::string code = controls_.GetWindowText(IDC_CODE);
  const std::string selection = controls_.GetWindowText(IDC_FIXED_FREQ);
  std::lock_guard hold(ctx_.mutex);
  ctx_.logText = log;
  ctx_.codeText = code;
  ctx_.fixedFreqSel = selection;
}

}  // namespace tolvane::win32
