// The `--state FILE` report: what a run ended with, as JSON. Everything but the measured
// timings (under "stats") depends only on the seed, the input and the saved data, so two
// equal runs write equal reports. The sections it is made of are in state_sections.h.
#pragma once

#include <string>

namespace sky {
class Scene;
class FrameStats;
}

namespace sky::app {

// Writes the report; false (with a log line) when the file can't be written.
bool WriteState(const std::string& path, const Scene& scene, const FrameStats& stats);
// The report as text (tests).
std::string StateJson(const Scene& scene, const FrameStats& stats);

}  // namespace sky::app
