#pragma once

namespace tolvane::bench {

class SummaryReporter;

// Prints the figures of the timed functions (request latency, log refresh, enumeration) from
// their medians, with the ratios they are judged by.
void PrintFigures(const SummaryReporter& medians);

}  // namespace tolvane::bench
