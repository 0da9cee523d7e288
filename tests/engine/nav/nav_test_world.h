// The small world the navigation tests walk in, built from triangles: a 60 m x 40 m floor
// (x -30..30, z -20..20) crossed by a 6 m road (z -12..-6, area 2) that cuts off the
// southern strip, three box obstacles, a 3 m pillar whose top nobody can reach, and a
// walkway 2 m up (x 10..26, z 8..12) reached by a ramp from x = 2.
#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/nav/nav_mesh.h"

namespace sky::test {

struct Box {
  Vec3 min, max;
  bool Contains(Vec3 p, float margin) const {
    return p.x > min.x - margin && p.x < max.x + margin && p.z > min.z - margin && p.z < max.z + margin;
  }
  // How far a point is from the box seen from above (0 inside).
  float Gap(Vec3 p) const {
    const float dx = std::max({min.x - p.x, 0.0f, p.x - max.x}), dz = std::max({min.z - p.z, 0.0f, p.z - max.z});
    return std::hypot(dx, dz);
  }
};

inline const Box kCentreBox{{-2, 0, -2}, {2, 2, 2}};
inline const Box kWestBox{{-18, 0, 2}, {-14, 1.2f, 6}};
inline const Box kEastBox{{14, 0, -4}, {17, 2.5f, 0}};
inline const Box kPillar{{-26, 0, 12}, {-21, 3, 17}};  // its top is walkable, but cut off
inline const Box kWalkway{{10, 0, 8}, {26, 2, 12}};
inline constexpr float kRoadMinZ = -12, kRoadMaxZ = -6;

inline NavBuildInput MakeTestWorld() {
  NavBuildInput in;
  auto floor = [&](float x0, float z0, float x1, float z1, int area) {
    in.AddQuad({x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}, area);
  };
  floor(-30, -20, 30, kRoadMinZ, kWalkableArea);
  floor(-30, kRoadMinZ, 30, kRoadMaxZ, kRoadArea);
  floor(-30, kRoadMaxZ, 30, 20, kWalkableArea);
  for (const Box& b : {kCentreBox, kWestBox, kEastBox}) in.AddBox(b.min, b.max);
  in.AddBox(kPillar.min, kPillar.max, kWalkableArea);
  in.AddBox(kWalkway.min, kWalkway.max, kWalkableArea);
  // The ramp rises 2 m over 8 m (14 degrees) up to the walkway's west end.
  in.AddQuad({2, 0, 8}, {2, 0, 12}, {10, 2, 12}, {10, 2, 8}, kWalkableArea);
  return in;
}

// One mesh for the whole test program: building it is the slow part.
inline std::shared_ptr<NavMesh> TestWorldMesh() {
  static std::shared_ptr<NavMesh> mesh = [] {
    auto m = std::make_shared<NavMesh>();
    m->Build(MakeTestWorld());
    return m;
  }();
  return mesh;
}

// Collects log lines for the length of a test.
class LogCapture {
 public:
  LogCapture() {
    previous_ = log::SetSink([this](LogLevel level, std::string_view text) {
      lines.push_back(std::string(log::LevelName(level)) + ": " + std::string(text));
    });
  }
  ~LogCapture() { log::SetSink(previous_); }
  bool Has(std::string_view fragment) const {
    for (const auto& l : lines)
      if (l.find(fragment) != std::string::npos) return true;
    return false;
  }
  std::string All() const {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
  }
  std::vector<std::string> lines;

 private:
  log::Sink previous_;
};

}  // namespace sky::test
