#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/output/Report.h"

// The one place that writes what commands report: text or JSON on standard output, errors and
// notes on standard error.
namespace tolvane::cli {

// "tolvane-config <command>: <message>" and a line end, the message escaped onto one line.
std::string MessageLine(std::string_view command, std::string_view message);

// Prints `message` as a MessageLine on standard error; returns `status`.
int PrintFailure(std::string_view command, std::string_view message, int status);

// Prints `report`: its document (with `json`) or its text on standard output, then its notes
// and its error on standard error. Returns its status.
int PrintReport(const Report& report, bool json);

// Prints the reports of one command run on several ports: each port's text, its lines led by
// the port's name, then one summary line per port ("com2001 57600 ok", or the verdict with
// why); with `json`, one document with an object per port. Each port's notes and error go to
// standard error, naming the port. Returns the worst status of any port.
int PrintReports(std::string_view command, const std::vector<Report>& reports, bool json);

}  // namespace tolvane::cli
