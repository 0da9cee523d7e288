// What the pool and finder tests share: a fresh clock, a scene of their own, empty weapon
// system handles and templates, and frames at 60 per second.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/scene.h"
#include "engine/scene/template.h"
#include "engine/time/time.h"
#include "game/base/weapon_system.h"

namespace sky::game::test {

class PoolTest : public ::testing::Test {
 protected:
  PoolTest() {
    Time::Reset();
    WeaponSystem::Pool = {};
    WeaponSystem::Finder = {};
  }
  ~PoolTest() override {
    scene.Clear();
    templates::Clear();
    WeaponSystem::Pool = {};
    WeaponSystem::Finder = {};
    Time::Reset();
  }
  void Run(double seconds) {
    int frames = static_cast<int>(std::lround(seconds * 60));
    for (int i = 0; i < frames; ++i) scene.Frame(1.0 / 60.0);
  }

  Scene scene;
};

inline void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}
inline void ExpectSameRotation(const Quat& a, const Quat& b) {
  EXPECT_GT(std::fabs(Dot(a, b)), 0.9999f);
}

}  // namespace sky::game::test
