// Every mission starts the player on solid walkable ground, looking down open street
// along the shared spawn heading (not at a wall an arm's length away).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/scenes/scenes.h"
#include "engine/math/quat.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_queries.h"
#include "engine/physics/physics_system.h"
#include "engine/prefs/preference_store.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "game/core/game_controller.h"
#include "game/base/global_constant.h"

namespace sky::content {
namespace {

constexpr float kEyeHeight = 1.6f;    // metres above the feet
constexpr float kClearView = 12.0f;   // open street ahead at least this far, metres
constexpr float kSideOffset = 0.4f;   // the shoulders: rays at either side of the eyes too

class MissionStartsTest : public ::testing::Test {
 protected:
  MissionStartsTest() {
    PreferenceStore::Instance().DeleteAll();
    game::GlobalConstant::ResetToInitialValues();
    Time::Reset();
    RegisterScenes();
    scene->AddSystem(&physics);
  }
  ~MissionStartsTest() override {
    scene->RemoveSystem(&physics);
    scene.reset();
    PreferenceStore::Instance().DeleteAll();
    Time::Reset();
  }

  std::unique_ptr<Scene> scene = std::make_unique<Scene>();
  PhysicsSystem physics;
};

TEST_F(MissionStartsTest, EveryStartStandsOnGroundFacingOpenStreet) {
  ASSERT_TRUE(scene->LoadNow("GamePlay"));
  game::GameController& c = *game::GameController::Instance;
  physics.SyncTransforms();
  const Quat heading = Quat::Euler(0, c.playerRotation, 0);
  const Vec3 ahead = heading * Vec3::forward();
  const Vec3 right = heading * Vec3::right();
  ASSERT_EQ(c.PlayerSpawnPoints.size(), 11u);
  for (size_t n = 0; n < c.PlayerSpawnPoints.size(); ++n) {
    SCOPED_TRACE("mission " + std::to_string(n));
    const Vec3 feet = c.PlayerSpawnPoints[n]->transform().position();

    auto ground = Physics::Raycast(feet + Vec3::up(), Vec3::down(), 1.5f);
    ASSERT_TRUE(ground.has_value()) << "nothing to stand on";
    // Within a kerb of the planned height (big ground boxes give rays a few centimetres of
    // play).
    EXPECT_NEAR(ground->point.y, feet.y, 0.25f) << ground->gameObject->name();
    EXPECT_GT(ground->normal.y, 0.9f) << "steep: " << ground->gameObject->name();

    for (float side : {-kSideOffset, 0.0f, kSideOffset}) {
      const Vec3 eye = feet + Vec3::up() * kEyeHeight + right * side;
      auto hit = Physics::Raycast(eye, ahead, kClearView);
      EXPECT_FALSE(hit.has_value()) << "faces " << hit->gameObject->name() << " " << hit->distance << " m ahead";
    }
  }
}

}  // namespace
}  // namespace sky::content
