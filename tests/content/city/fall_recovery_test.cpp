// Bodies that fall out of the world are put back on the nearest open ground of the city,
// with a log line; bodies in the world and kinematic ones are left alone.
#include "content/city/fall_recovery.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/city/city_builder.h"
#include "content/city/city_layers.h"
#include "engine/core/log.h"
#include "engine/physics/physics_queries.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "game/player/damage.h"
#include "tests/support/log_guard.h"

namespace sky::content::city {
namespace {

class FallRecoveryTest : public ::testing::Test {
 protected:
  FallRecoveryTest() {
    Time::Reset();
    previous_ = log::SetSink([this](LogLevel level, std::string_view text) {
      if (level >= LogLevel::Warning) warnings.emplace_back(text);
    });
    scene.AddSystem(&physics);
    plan = std::make_shared<CityPlan>(PlanCity(BuiltInLayout(), 1));
    BuildCity(scene, plan);
    recovery = scene.FindObjectOfType<FallRecovery>();
    physics.SyncTransforms();
  }
  ~FallRecoveryTest() override {
    scene.Clear();
    scene.RemoveSystem(&physics);
    log::SetSink(previous_);
  }

  Rigidbody& Ball(const std::string& name, Vec3 at, bool kinematic = false) {
    GameObject& o = scene.CreateObject(name);
    o.transform().setPosition(at);
    o.AddComponent<SphereCollider>().setRadius(0.5f);
    auto& body = o.AddComponent<Rigidbody>();
    body.setIsKinematic(kinematic);
    return body;
  }
  // Half a second of frames: one sweep at least.
  void HalfASecond() {
    for (int i = 0; i < FallRecovery::kSweepSteps + 1; ++i) scene.Frame(Time::kPhysicsStep);
  }

  Scene scene;
  PhysicsSystem physics;
  std::shared_ptr<CityPlan> plan;
  FallRecovery* recovery = nullptr;
  std::vector<std::string> warnings;

 private:
  log::Sink previous_;
};

TEST_F(FallRecoveryTest, FallenBodiesStandOnTheNearestOpenGroundAgain) {
  sky::test::ExpectLog(LogLevel::Warning, "\"far\" fell below the world at");
  sky::test::ExpectLog(LogLevel::Warning, "\"under\" fell below the world at");
  ASSERT_NE(recovery, nullptr);
  const Rect& land = plan->landBounds;
  const float below = recovery->floorY() - 5;
  EXPECT_LT(recovery->floorY(), plan->layout.waterfront.seaLevel - 9) << "the sea floor is part of the world";
  // Far outside the city, beyond its east edge: back on the land's edge nearest to it.
  Rigidbody& far = Ball("far", {land.x1 + 3000, below, land.centre().y}, false);
  // Under a road inside the city: back on that road, where it was.
  const float roadX = plan->layout.grid.streetX(1), roadZ = plan->layout.grid.streetZ(1);
  Rigidbody& under = Ball("under", {roadX, below, roadZ}, false);
  // Still in the world, and kinematic: left alone.
  Rigidbody& falling = Ball("falling", {roadX, recovery->floorY() + 5, roadZ + 200}, false);
  Rigidbody& held = Ball("held", {roadX + 30, below, roadZ}, true);
  // A shot that went through the street is spent: taken away, without a line.
  Rigidbody& shot = Ball("shot", {roadX, below, roadZ + 60}, false);
  shot.gameObject().AddComponent<game::Damage>();
  Ref<GameObject> shotObject = &shot.gameObject();
  far.setVelocity({0, -40, 0});
  scene.Frame(Time::kPhysicsStep);
  HalfASecond();

  const Vec3 f = far.transform().position();
  EXPECT_NEAR(f.x, land.x1 - 1, 8.0f);
  EXPECT_NEAR(f.z, land.centre().y, 8.0f);
  EXPECT_GT(f.y, plan->groundY() - 0.5f);
  EXPECT_LT(f.y, plan->groundY() + 1.5f);
  EXPECT_LT(far.velocity().magnitude(), 3.0f) << "stopped when put back";
  auto ground = Physics::Raycast(f, Vec3::down(), 2);
  ASSERT_TRUE(ground);
  EXPECT_NE(ground->gameObject->layer(), kBuildingLayer);

  const Vec3 u = under.transform().position();
  EXPECT_NEAR(u.x, roadX, 0.01f);
  EXPECT_NEAR(u.z, roadZ, 0.01f);
  EXPECT_NEAR(u.y, plan->groundY() + 0.55f, 0.2f);  // a ball of 0.5 m standing on the road

  EXPECT_LT(falling.transform().position().y, recovery->floorY() + 5);
  EXPECT_NEAR(held.transform().position().y, below, 1e-3f);
  EXPECT_FALSE(shotObject) << "the shot is gone";

  int lines = 0;
  for (const std::string& w : warnings) lines += w.find("fell below the world") != std::string::npos;
  EXPECT_EQ(lines, 2);
}

TEST_F(FallRecoveryTest, BelowABuildingTheNearestStreetIsChosenOverItsRoof) {
  ASSERT_NE(recovery, nullptr);
  const BuildingPlan& b = plan->buildings.front();
  const Vec2 c = b.footprint.centre();
  auto ground = recovery->GroundNear(c.x, c.y);
  ASSERT_TRUE(ground);
  EXPECT_LT(ground->y, plan->pavementY() + 0.5f) << "not on the roof";
  EXPECT_FALSE(b.footprint.Contains(ground->x, ground->z)) << "not inside the building";
  EXPECT_LT(Distance(Vec2{ground->x, ground->z}, c), 80.0f);
}

}  // namespace
}  // namespace sky::content::city
