// The city's traffic in the real game: the player steps back onto the pavement by the
// crossing at the centre of the city and stands there for a minute. The report's "traffic"
// shows cars round the player, held at lights and the lights cycling; the game's trace,
// frame by frame, shows every car stopping at red and starting again once it has green,
// no two cars in one place, the jams (one of them behind the parked car in the lane north
// of the crossing) clearing within the time the honk, the wait and the reversing take,
// and the cars getting about; the same run twice gives the same report and trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "run_binary.h"

namespace sky::test {
namespace {

using nlohmann::json;

// A step east onto the pavement, out of the lane the cars turn into.
constexpr const char* kStepBack = "0.2 key down A\n1.7 key up A\n";
// The jam manoeuvre at its longest: up to 10 s of honk-and-wait, 3 s braking, up to 4 s
// reversing and 1 s clear, with room for the car it waits behind to move off.
constexpr double kJamRecovery = 25.0;  // s
constexpr double kStartAfterGreen = 10.0;  // s

struct Play {
  json state;
  std::vector<json> frames;
  std::string trace;
};

Play PlayMinute(const TempDir& dir) {
  WriteFile(dir.File("input.txt"), kStepBack);
  RunResult r = RunSkyline({"--headless", "--scene", "GamePlay", "--seconds", "60", "--seed", "3", "--input",
                            dir.File("input.txt"), "--data-dir", dir.path(), "--state", dir.File("state.json"),
                            "--trace", dir.File("trace.jsonl")});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  if (r.exitCode != 0) return {};
  return {ReadJson(dir.File("state.json")), ReadJsonLines(dir.File("trace.jsonl")), ReadFile(dir.File("trace.jsonl"))};
}

// One AI car's frames: level time and its trace entry.
using Track = std::vector<std::pair<double, json>>;

// The spans (start, end; end < 0 while still going when the track ends: at the end of the
// run, or where the spawner took the car away) in which `flag` is set.
std::vector<std::pair<double, double>> Spans(const Track& track, const char* flag) {
  std::vector<std::pair<double, double>> spans;
  double start = -1;
  for (const auto& [t, car] : track) {
    const bool on = car.value(flag, false);
    if (on && start < 0) start = t;
    if (!on && start >= 0) {
      spans.push_back({start, t});
      start = -1;
    }
  }
  if (start >= 0) spans.push_back({start, -1});
  return spans;
}

float Apart(const json& a, const json& b) {
  return std::hypot(a["pos"][0].get<float>() - b["pos"][0].get<float>(), a["pos"][2].get<float>() - b["pos"][2].get<float>());
}

double Path(const Track& track) {
  double path = 0;
  for (size_t i = 1; i < track.size(); ++i) path += Apart(track[i].second, track[i - 1].second);
  return path;
}

// A car of the traffic at the lights and in jams: held for a while, it stopped; let go
// with time left, it drove on; jammed, it got out within the manoeuvre's time. Counts the
// holds and the jams that began by the parked car.
void LightsAndJams(const char* what, int64_t id, const Track& track, double end, const json& parked, int& held,
                   int& jamsByParked) {
  // One taken away by the spawner was held (or jammed) only as long as it was there.
  const double last = track.back().first;
  for (const auto& [from, to] : Spans(track, "light")) {
    const double until = to < 0 ? last : to;
    float slowest = 1000, fastestAfter = 0;
    for (const auto& [when, car] : track) {
      if (when >= from && when <= until) slowest = std::min(slowest, car["speed"].get<float>());
      if (to >= 0 && when >= to && when <= to + kStartAfterGreen) fastestAfter = std::max(fastestAfter, car["speed"].get<float>());
    }
    if (until - from >= 4) {
      ++held;
      EXPECT_LE(slowest, 1.0f) << what << " " << id << " held at " << from << " s did not stop";
    }
    if (to >= 0 && to - from >= 1 && to < end - kStartAfterGreen) {
      EXPECT_GT(fastestAfter, 2.5f) << what << " " << id << " let go at " << to << " s did not start";
    }
  }
  for (const auto& [from, to] : Spans(track, "jam")) {
    const double until = to < 0 ? last : to;
    EXPECT_LE(until - from, kJamRecovery) << what << " " << id << " jammed from " << from << " s";
    for (const auto& [when, car] : track) {
      if (when == from && Apart(car, parked) < 12) ++jamsByParked;
    }
  }
}

TEST(TrafficE2E, AMinuteByAJunctionTrafficStopsAtRedGoesAtGreenAndClearsItsJams) {
  TempDir dirA;
  Play a = PlayMinute(dirA);
  ASSERT_TRUE(a.state.is_object());
#ifndef SKYLINE_TRAFFIC_ONE_RUN
  TempDir dirB;
  Play b = PlayMinute(dirB);
  ASSERT_TRUE(b.state.is_object());
#endif
  ASSERT_GE(a.frames.size(), 3500u);
  const json& t = a.state["traffic"];
  EXPECT_GE(t["within_100m"].get<int>(), 25) << t.dump();
  EXPECT_GE(t["stopped_at_light"].get<int>(), 1);
  EXPECT_EQ(a.state["log"]["warnings"], 0);
  EXPECT_EQ(a.state["log"]["errors"], 0);
  for (const json& car : t["list"]) {
    if (car["light"].get<bool>()) {
      EXPECT_LE(car["throttle"].get<float>(), 0.0f) << "held at a light with its foot down: " << car.dump();
    }
  }

  // The parked car by the crossing: car 0, in the southbound lane north of it.
  json parked;
  for (const json& car : a.frames.front()["cars"]) {
    if (car["status"] == 0 && std::fabs(car["pos"][0].get<float>() + 3.8f) < 1 &&
        std::fabs(car["pos"][2].get<float>() - 29) < 2)
      parked = car;
  }
  ASSERT_TRUE(parked.is_object()) << "the parked car in the lane";

  // Frame by frame: no two cars in one place; each AI car's track.
  std::map<int64_t, Track> tracks;
  float closest = 100;
  for (const json& frame : a.frames) {
    const json& cars = frame["cars"];
    for (size_t i = 0; i < cars.size(); ++i) {
      for (size_t k = i + 1; k < cars.size(); ++k) closest = std::min(closest, Apart(cars[i], cars[k]));
      if (cars[i]["status"] == 2) tracks[cars[i]["id"].get<int64_t>()].push_back({frame["time"].get<double>(), cars[i]});
    }
  }
  EXPECT_GT(closest, 1.5f) << "two cars' middles closer than 1.5 m: one drove into the other";
  const double end = a.frames.back()["time"].get<double>();

  int heldAtLights = 0, jamsByTheParkedCar = 0;
  std::vector<double> paths;
  for (const auto& [id, track] : tracks) {
    LightsAndJams("car", id, track, end, parked, heldAtLights, jamsByTheParkedCar);
    if (track.back().first - track.front().first >= 40) paths.push_back(Path(track));
  }
  EXPECT_GE(heldAtLights, 10);
  EXPECT_GE(jamsByTheParkedCar, 1) << "the parked car made a jam (and it cleared, above)";
  ASSERT_GE(paths.size(), 10u);
  std::sort(paths.begin(), paths.end());
  EXPECT_GE(paths.front(), 10.0) << "every car that was about for 40 s got somewhere";
  EXPECT_GE(paths[paths.size() / 2], 100.0) << "and half of them 100 m or more";

  // The crossing by the player has lights that run through their phases.
  bool found = false;
  for (const json& j : t["junctions"]) {
    if (j["name"] != "Junction_0_0") continue;
    found = true;
    EXPECT_GE(j["phase"].get<int>(), 1);
    EXPECT_LE(j["phase"].get<int>(), 2);
    int go = 0, stop = 0, wait = 0;
    for (const json& m : j["branches"]) {
      go += m == 1;
      stop += m == 3;
      wait += m == 2;
    }
    EXPECT_TRUE(wait == 4 || (go == 2 && stop == 2)) << j.dump();
  }
  EXPECT_TRUE(found);

#ifndef SKYLINE_TRAFFIC_ONE_RUN
  a.state.erase("stats");
  b.state.erase("stats");
  EXPECT_EQ(a.state, b.state);
  EXPECT_TRUE(a.trace == b.trace) << "the same run twice, frame by frame";
#endif
}

}  // namespace
}  // namespace sky::test
