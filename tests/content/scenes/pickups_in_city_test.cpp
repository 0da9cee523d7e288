// The gameplay scene's pickups: health bags, stamina drinks and money lie all over the
// city, not only by the first start, each on open walkable ground a player can walk up to.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/city/city_layout.h"
#include "content/city/city_plan.h"
#include "content/scenes/scenes.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_queries.h"
#include "engine/physics/physics_system.h"
#include "engine/prefs/preference_store.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "game/base/global_constant.h"

namespace sky::content {
namespace {

constexpr float kFar = 200;  // metres from the first start: another part of the city

class PickupsInCityTest : public ::testing::Test {
 protected:
  PickupsInCityTest() {
    PreferenceStore::Instance().DeleteAll();
    game::GlobalConstant::ResetToInitialValues();
    Time::Reset();
    RegisterScenes();
    scene->AddSystem(&physics);
  }
  ~PickupsInCityTest() override {
    scene->RemoveSystem(&physics);
    scene.reset();
    PreferenceStore::Instance().DeleteAll();
    Time::Reset();
  }

  std::unique_ptr<Scene> scene = std::make_unique<Scene>();
  PhysicsSystem physics;
};

TEST_F(PickupsInCityTest, PickupsLieAllOverTheCityOnOpenWalkableGround) {
  ASSERT_TRUE(scene->LoadNow("GamePlay"));
  physics.SyncTransforms();
  const city::CityPlan plan = city::PlanCity(city::BuiltInLayout(), 1);
  ASSERT_FALSE(plan.missions.empty());
  const Vec3 start = plan.missions.front().spawn;
  const Vec2 middle = plan.cityBounds.centre();

  std::map<std::string, int> far;
  std::map<int, int> quarters;  // pickups in each quarter of the city
  int all = 0;
  for (const char* tag : {"healthBag", "staminaPickup", "money"}) {
    for (GameObject* pickup : scene->FindGameObjectsWithTag(tag)) {
      ++all;
      const Vec3 at = pickup->transform().position();
      SCOPED_TRACE(std::string(tag) + " at " + std::to_string(at.x) + ", " + std::to_string(at.z));
      if ((at - start).magnitude() > kFar) ++far[tag];
      ++quarters[(at.x > middle.x ? 1 : 0) + (at.z > middle.y ? 2 : 0)];

      // Solid, level ground just under it, and nobody's pavement is a road or a roof.
      auto ground = Physics::Raycast(at + Vec3::up(), Vec3::down(), 3);
      ASSERT_TRUE(ground.has_value()) << "nothing under it";
      EXPECT_NEAR(ground->point.y, at.y - 0.5f, 0.1f) << ground->gameObject->name();
      EXPECT_GT(ground->normal.y, 0.9f) << ground->gameObject->name();
      EXPECT_FALSE(plan.OnRoad(at.x, at.z));
      EXPECT_FALSE(plan.InsideBuilding(at.x, at.z));
      EXPECT_FALSE(plan.InWater(at.x, at.z));
      // Room for a walker: no wall, tree trunk or bench in the pickup's place or at a
      // person's chest over it.
      for (float height : {0.5f, 1.2f}) {
        const Vec3 centre = at + Vec3::up() * (height - 0.5f);
        for (const Collider* c : Physics::OverlapSphere(centre, 0.4f))
          ADD_FAILURE() << "blocked at " << height << " m by " << c->gameObject().name();
      }
    }
  }
  EXPECT_GE(all, 30) << "pickups in the whole city";
  for (const char* tag : {"healthBag", "staminaPickup", "money"}) EXPECT_GE(far[tag], 5) << tag << " away from the start";
  for (int q = 0; q < 4; ++q) EXPECT_GE(quarters[q], 4) << "quarter " << q;
}

}  // namespace
}  // namespace sky::content
