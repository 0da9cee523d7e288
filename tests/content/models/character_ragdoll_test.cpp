// The rigged person's ragdoll on a headless physics world: built animated (bodies
// following the bones, shapes off), switched on it falls, settles on the ground and lies
// still, and the aim ray finds it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/models/character_ragdoll.h"
#include "content/models/character_rig.h"
#include "engine/anim/animator.h"
#include "engine/motor/head_look.h"
#include "engine/motor/ragdoll.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_queries.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "tests/support/log_guard.h"

namespace sky::test {
namespace {

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

class RagdollTest : public ::testing::Test {
 protected:
  RagdollTest() {
    Time::Reset();
    Physics::ResetLayerCollisions();
    scene.AddSystem(&physics);
    GameObject& ground = scene.CreateObject("ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().setSize({40, 1, 40});
  }
  ~RagdollTest() override {
    scene.Clear();
    scene.RemoveSystem(&physics);
  }

  // A 70 kg person standing at `at` as the people are made: rig, own capsule body, ragdoll.
  void MakePerson(Vec3 at = {}) {
    person = &scene.CreateObject("person");
    person->transform().setPosition(at);
    rig = &content::BuildRiggedCharacter(*person, 2);
    root = &person->AddComponent<Rigidbody>();
    root->setMass(70);
    root->setFreezeRotation(true);
    capsule = &person->AddComponent<CapsuleCollider>();
    capsule->setRadius(0.3f);
    capsule->setHeight(1.8f);
    capsule->setCenter({0, 0.9f, 0});
    hips = &content::BuildCharacterRagdoll(*person, *rig, 70);
    bodies = hips->GetComponentsInChildren<Rigidbody>();
    shapes = hips->GetComponentsInChildren<Collider>();
  }
  // The death: the ragdoll on, the person's own body held still (its capsule left on, so
  // a fight between the two would show).
  void Die() {
    SetRagdollActive(*hips, true);
    root->setIsKinematic(true);
  }
  void Seconds(float s) {
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) scene.Frame(1.0 / 60);
  }
  float FastestBone() const {
    float fastest = 0;
    for (Rigidbody* b : bodies) fastest = std::max(fastest, b->velocity().magnitude());
    return fastest;
  }
  float LowestShape() const {
    float lowest = 100;
    for (Collider* c : shapes) lowest = std::min(lowest, c->bounds().min.y);
    return lowest;
  }

  Scene scene;
  PhysicsSystem physics;
  GameObject* person = nullptr;
  HumanoidRig* rig = nullptr;
  Rigidbody* root = nullptr;
  CapsuleCollider* capsule = nullptr;
  GameObject* hips = nullptr;
  std::vector<Rigidbody*> bodies;
  std::vector<Collider*> shapes;
};

TEST_F(RagdollTest, IsBuiltAnimatedWithTheCharactersMassAndFollowsTheBones) {
  MakePerson();
  ASSERT_EQ(hips, rig->bone(HumanBone::Hips));
  EXPECT_EQ(bodies.size(), 11u);  // pelvis, spine, head, two arms and two legs of two parts
  float total = 0;
  for (Rigidbody* b : bodies) {
    total += b->mass();
    EXPECT_TRUE(b->isKinematic());
  }
  EXPECT_NEAR(total, 70, 1e-3f);
  for (Collider* c : shapes) EXPECT_FALSE(c->enabled());
  // The person walks off: the bone bodies go where the rig puts the bones.
  person->GetComponent<Animator>()->SetFloat("Forward", 1);
  person->transform().setPosition({2, 0, 1});
  Seconds(0.5f);
  // (The rig is walking: the thighs swing.)
  EXPECT_GT(Angle(rig->bone(HumanBone::LeftUpperLeg)->transform().localRotation(), Quat::identity()), 5);
  Physics::SyncTransforms();
  for (Rigidbody* b : bodies) {
    EXPECT_LT(Distance(b->position(), b->transform().position()), 1e-4f) << b->name();
    EXPECT_LT(Angle(b->rotation(), b->transform().rotation()), 0.05f) << b->name();
  }
  // Shapes off: a ray across the chest meets only the person's own capsule.
  auto hit = Physics::Raycast({2, 1.3f, -3}, {0, 0, 1}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, capsule);
}

TEST_F(RagdollTest, SwitchedOnItFallsSettlesOnTheGroundAndLiesStill) {
  MakePerson();
  Seconds(0.2f);
  Die();
  EXPECT_FALSE(rig->enabled());  // the physics moves the bones now
  EXPECT_FALSE(person->GetComponent<HeadLookController>()->enabled());
  float lowest = 100, lowestCentre = 100;
  bool finite = true;
  for (int frame = 0; frame < 180; ++frame) {
    scene.Frame(1.0 / 60);
    lowest = std::min(lowest, LowestShape());
    for (Rigidbody* b : bodies) {
      finite = finite && Finite(b->position()) && Finite(b->velocity());
      lowestCentre = std::min(lowestCentre, b->worldCenterOfMass().y);
    }
  }
  EXPECT_TRUE(finite);
  // Nothing went through the ground: the head strikes it at some 6 m/s, 12 cm a step,
  // and is pushed out the next step; no centre ever got below the surface.
  EXPECT_GT(lowestCentre, -0.03f);
  EXPECT_GT(lowest, -0.15f);
  for (Rigidbody* b : bodies) EXPECT_GT(b->worldCenterOfMass().y, 0.03f) << b->name();
  // Down within 3 s: the hips near the ground, the head no higher than a lying person's.
  EXPECT_LT(hips->transform().position().y, 0.35f);
  EXPECT_LT(rig->bone(HumanBone::Head)->transform().position().y, 0.4f);
  Seconds(2);
  EXPECT_LT(FastestBone(), 0.05f);
  EXPECT_GT(LowestShape(), -0.045f);
  // The person's own body stayed where it was: the ragdoll never pushed it.
  EXPECT_LT(Distance(person->transform().position(), {0, 0, 0}), 1e-4f);
  // Lying there, the aim ray finds a bone's shape (the death takes the capsule away).
  capsule->setEnabled(false);
  const Vec3 over = hips->transform().position() + Vec3{0, 2, 0};
  auto hit = Physics::Raycast(over, {0, -1, 0}, 3);
  ASSERT_TRUE(hit);
  EXPECT_NE(std::find(shapes.begin(), shapes.end(), hit->collider), shapes.end()) << hit->gameObject->name();
}

TEST_F(RagdollTest, SwitchedBackItIsAnimatedAgain) {
  MakePerson();
  Seconds(0.1f);
  Die();
  Seconds(1);
  SetRagdollActive(*hips, false);
  for (Rigidbody* b : bodies) EXPECT_TRUE(b->isKinematic());
  for (Collider* c : shapes) EXPECT_FALSE(c->enabled());
  EXPECT_TRUE(rig->enabled());
  Seconds(0.5f);
  // The rig stood it up again and the bodies went with the bones.
  EXPECT_NEAR(hips->transform().position().y, 0.97f, 0.05f);
  Physics::SyncTransforms();
  for (Rigidbody* b : bodies) EXPECT_LT(Distance(b->position(), b->transform().position()), 1e-4f) << b->name();
}

}  // namespace
}  // namespace sky::test
