// The report's "log" (warnings and errors of the whole run) and "stats" (measured
// timings: the only part that differs between two equal runs).
#include <nlohmann/json.hpp>

#include "app/state_sections.h"
#include "engine/core/log.h"
#include "engine/time/frame_stats.h"

namespace sky::app {

namespace {

// Gives frame, wall and the five stages the same four keys, so a key renamed here changes in all
// seven objects at once.
nlohmann::json Summary(const FrameStats::Summary& s) {
  return {{"p50_ms", s.p50}, {"p95_ms", s.p95}, {"p99_ms", s.p99}, {"max_ms", s.max}};
}

}  // namespace

// Reads the counts at the moment of the call, so a warning logged by a section that runs later,
// such as "stats", is not in them.
void WriteLogState(nlohmann::json& state, const StateSources&) {
  const log::Counts counts = log::CountsSoFar();
  state["log"] = {{"warnings", counts.warnings}, {"errors", counts.errors}};
}

void WriteStatsState(nlohmann::json& state, const StateSources& from) {
  const FrameStats& stats = from.stats;
  // Percentiles do not add up: the stages' p95 values can fall on different frames, so their sum
  // need not equal the frame's p95.
  state["stats"] = {{"frames", stats.frames()},
                    {"frame", Summary(stats.FramePercentiles())},
                    {"update", Summary(stats.Percentiles(FrameStage::Update))},
                    {"physics", Summary(stats.Percentiles(FrameStage::Physics))},
                    {"render", Summary(stats.Percentiles(FrameStage::Render))},
                    {"ui", Summary(stats.Percentiles(FrameStage::Ui))},
                    {"present", Summary(stats.Percentiles(FrameStage::Present))},
                    {"wall", Summary(stats.WallPercentiles())},
                    {"wall_fps", stats.WallFps()},
                    {"draw_calls", stats.MeanDrawCalls()}};
}

}  // namespace sky::app
