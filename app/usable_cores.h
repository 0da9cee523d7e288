// How many processor cores this process may run on: its affinity mask where the system
// has one (a `taskset` narrows it), else every core the machine reports; at least 1.
#pragma once

namespace sky::app {

int UsableCores();

}  // namespace sky::app
