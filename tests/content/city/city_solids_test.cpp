// What looks solid in the city is solid: the gym and club furniture (the player cannot
// walk through the weights), shop windows and doors, the helipad's raised deck, the
// wheel's legs and cabins.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/city/city_builder.h"
#include "engine/motor/third_person_character.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_queries.h"
#include "engine/physics/physics_system.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"

namespace sky::content::city {
namespace {

// Walks its character along a world direction every physics step.
class Walk : public Component {
 public:
  explicit Walk(Vec3 direction) : direction_(direction) {}
  void FixedUpdate() override {
    if (auto* motor = GetComponent<ThirdPersonCharacter>()) motor->Move(direction_, false, false);
  }

 private:
  Vec3 direction_;
};

class CitySolids : public ::testing::Test {
 protected:
  CitySolids() {
    Time::Reset();
    scene.AddSystem(&physics);
    plan = std::make_shared<CityPlan>(PlanCity(BuiltInLayout(), 1));
    BuildCity(scene, plan);
    physics.SyncTransforms();
  }
  ~CitySolids() override {
    scene.RemoveSystem(&physics);
    Time::Reset();
  }

  std::vector<GameObject*> Named(const std::string& name) const {
    std::vector<GameObject*> out;
    for (GameObject* o : scene.AllObjects())
      if (o->name() == name) out.push_back(o);
    return out;
  }
  // Whether a solid shape of `object` lies within `radius` of `point`.
  static bool SolidAt(Vec3 point, float radius, const GameObject& object) {
    for (Collider* c : Physics::OverlapSphere(point, radius))
      if (&c->gameObject() == &object) return true;
    return false;
  }
  // The nearest solid shape straight below `from`, if it belongs to `object` or a child.
  static bool SolidBelow(Vec3 from, const GameObject& object, float minHeight, float floorY) {
    auto hit = Physics::Raycast(from, Vec3::down(), 10.0f);
    if (!hit) return false;
    const Transform* t = &hit->collider->transform();
    while (t && t != &object.transform()) t = t->parent();
    return t && hit->point.y > floorY + minHeight;
  }

  PhysicsSystem physics;
  Scene scene;
  std::shared_ptr<CityPlan> plan;
};

TEST_F(CitySolids, GymAndClubFurnitureIsSolidAndThePlayerCannotWalkThroughTheWeights) {
  // Each piece stands on the floor at its origin; the ray from above meets its top.
  struct Piece {
    const char* name;
    float topAtLeast;  // metres above the floor
  } pieces[] = {{"gym_bench", 0.5f}, {"weights", 1.0f}, {"treadmill", 0.2f}, {"bar_counter", 1.1f}};
  for (const Piece& p : pieces) {
    SCOPED_TRACE(p.name);
    const auto found = Named(p.name);
    ASSERT_FALSE(found.empty());
    for (GameObject* piece : found) {
      const Vec3 at = piece->transform().position();
      EXPECT_TRUE(SolidBelow(at + Vec3::up() * 3.0f, *piece, p.topAtLeast, at.y));
    }
  }

  // A player 2 m in front of the weights walks at them for three seconds.
  GameObject& weights = *Named("weights").front();
  const Vec3 front = weights.transform().forward();
  GameObject& player = scene.CreateObject("Player");
  player.transform().setPosition(weights.transform().position() + front * 2.0f);
  AddThirdPersonCharacter(player);
  player.AddComponent<Walk>(-front);
  for (int i = 0; i < 150; ++i) scene.Frame(Time::kPhysicsStep);
  const float stoodAt = Dot(player.transform().position() - weights.transform().position(), front);
  EXPECT_GT(stoodAt, 0.45f) << "half the rack's depth and the capsule's radius in front of it";
  EXPECT_LT(stoodAt, 0.6f) << "it did walk up to the rack";
}

TEST_F(CitySolids, ShopWindowsAndDoorsStopWhatWalksIntoThem) {
  // They stand 12 cm out of the front: a ray from a metre out meets them, not the wall.
  int pieces = 0;
  for (const char* name : {"Shopfront", "Door"})
    for (GameObject* piece : Named(name)) {
      ++pieces;
      const Vec3 out = piece->transform().forward();
      const Vec3 from = piece->transform().position() + out * 1.0f;
      auto hit = Physics::Raycast(from, -out, 2.0f);
      ASSERT_TRUE(hit.has_value()) << name;
      // (The door stands in front of the window's middle.)
      const std::string& met = hit->gameObject->name();
      EXPECT_TRUE(met == "Shopfront" || met == "Door") << name << " met " << met;
      EXPECT_LT(hit->distance, 1.0f) << name;
    }
  EXPECT_GE(pieces, 2 * 4) << "the gun shops, the pizza shop and the showroom";
}

TEST_F(CitySolids, TheHelipadDeckAndTheWheelsLegsAndCabinsAreSolid) {
  const auto pads = Named("Pad");
  ASSERT_EQ(pads.size(), 1u);
  const Vec3 pad = pads.front()->transform().position();
  EXPECT_TRUE(SolidBelow(pad + Vec3{2, 3, 2}, *pads.front(), 0.09f, pad.y));

  // Each leg a metre above the ground, where the stand model draws it (leaning out 18
  // degrees from the hub, 3.2 m before and behind the rim), well outside the platform.
  const auto legs = Named("WheelLeg");
  ASSERT_EQ(legs.size(), 4u);
  const Vec3 hub = plan->wheel.hub;
  const float up = hub.y - plan->pavementY() - 1.0f;
  const float out = up * std::tan(18.0f * 3.14159265f / 180.0f);
  for (float side : {-1.0f, 1.0f})
    for (float z : {-3.2f, 3.2f}) {
      const Vec3 foot = hub + Vec3{side * out, -up, z};
      bool found = false;
      for (GameObject* leg : legs) found |= SolidAt(foot, 0.2f, *leg);
      EXPECT_TRUE(found) << "no leg at " << foot.x << ", " << foot.y << ", " << foot.z;
    }
  int cabins = 0;
  for (GameObject* o : scene.AllObjects())
    if (o->name().rfind("Cabin", 0) == 0) {
      ++cabins;
      EXPECT_TRUE(SolidAt(o->transform().position(), 0.5f, *o)) << o->name();
    }
  EXPECT_EQ(cabins, plan->wheel.cabins);
}

}  // namespace
}  // namespace sky::content::city
