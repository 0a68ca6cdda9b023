#pragma once

namespace tolvane::bench {

// The CPU share, as a percentage of one core, of the cheapest loop of the worker's shape on
// this machine: wait one poll period on a condition variable, read a pseudo-terminal that has
// nothing to say, again, for `seconds`. What the worker costs while idle can be no less.
double BareLoopPercent(double seconds);

}  // namespace tolvane::bench
