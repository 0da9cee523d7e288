// What the people tests share: a 100 m square of flat ground with its navigation mesh,
// the shared pool, an AI manager, a player standing on the ground and the people
// templates of people.json.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/scenes/people_templates.h"
#include "engine/math/random.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_system.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_queries.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "game/base/finder_pool.h"
#include "game/base/global_constant.h"
#include "game/base/object_pool_manager.h"
#include "game/base/status_in_game.h"
#include "game/base/weapon_system_manager.h"
#include "game/world/ai_character_control.h"
#include "game/world/ai_contoller.h"
#include "game/world/destroy_scene_object.h"

namespace sky::content::test {

class PeopleTest : public ::testing::Test {
 protected:
  static constexpr float kHalf = 50;  // m: the ground runs -kHalf..kHalf in x and z

  PeopleTest() {
    game::GlobalConstant::ResetToInitialValues();
    Time::Reset();
    Random::Seed(11);
    Physics::ResetLayerCollisions();
    scene.AddSystem(&physics);
    scene.AddSystem(&nav);
    GameObject& ground = scene.CreateObject("ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().setSize({kHalf * 2, 1, kHalf * 2});
    NavBuildInput in;
    in.AddQuad({-kHalf, 0, -kHalf}, {-kHalf, 0, kHalf}, {kHalf, 0, kHalf}, {kHalf, 0, -kHalf}, kWalkableArea);
    auto mesh = std::make_shared<NavMesh>();
    EXPECT_TRUE(mesh->Build(in));
    nav.SetNavMesh(mesh);
    GameObject& services = scene.CreateObject("WeaponSystem");
    services.AddComponent<game::ObjectPoolManager>();
    services.AddComponent<game::FinderPool>();
    services.AddComponent<game::WeaponSystemManager>();
    manager = &scene.CreateObject("AIControl").AddComponent<game::AIContoller>();
    player = &scene.CreateObject("Player");
    player->setTag("Player");
    player->transform().setPosition({0, 0, -30});
    auto& capsule = player->AddComponent<CapsuleCollider>();
    capsule.setRadius(0.3f);
    capsule.setHeight(1.8f);
    capsule.setCenter({0, 0.9f, 0});
    scene.CreateObject("Body", &player->transform()).transform().setLocalPosition({0, 1, 0});  // where shots land
    manager->player = player;
    people = RegisterPeopleTemplates();
  }
  ~PeopleTest() override {
    scene.Clear();
    scene.RemoveSystem(&nav);
    scene.RemoveSystem(&physics);
    Time::Reset();
  }

  // A copy of the kind `name` standing at `at`, told where the player is; counted in the
  // manager's human count as the spawner would when `spawned`.
  game::AICharacterControl& Person(const std::string& name, Vec3 at, bool spawned = true) {
    const Template* t = people.Find(name);
    EXPECT_NE(t, nullptr) << name;
    GameObject& o = scene.Spawn(*t, at, Quat::identity());
    if (spawned) {
      auto& d = o.AddComponent<game::DestroySceneObject>();
      d.human = true;
      d.myRoot = &o;
      manager->currentHumans += 1;
    }
    auto* ai = o.GetComponent<game::AICharacterControl>();
    ai->player = player;
    return *ai;
  }

  // A player's fist: the tag the people's melee volumes feel.
  Collider& Fist() {
    if (!fist) {
      GameObject& o = scene.CreateObject("RightFist");
      o.setTag("fightingOrgan");
      o.transform().setPosition({0, -20, 0});
      fist = &o.AddComponent<SphereCollider>();
      fist->setIsTrigger(true);
    }
    return *fist;
  }
  // One blow landing during the player's attack.
  void Punch(game::AICharacterControl& ai) {
    game::GlobalConstant::isAttack = true;
    ai.OnTriggerEnter(Fist());
  }

  static NavMeshAgent& Agent(const game::AICharacterControl& ai) { return *ai.GetComponent<NavMeshAgent>(); }
  static float Hp(const game::AICharacterControl& ai) { return ai.GetComponent<game::StatusInGame>()->hp; }

  void Seconds(float s) {
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) scene.Frame(1.0 / 60);
  }

  int CountTagged(const char* tag) const { return static_cast<int>(scene.FindGameObjectsWithTag(tag).size()); }
  int Loot() const { return CountTagged("money") + CountTagged("healthBag") + CountTagged("staminaPickup"); }

  Scene scene;
  PhysicsSystem physics;
  NavSystem nav;
  game::AIContoller* manager = nullptr;
  GameObject* player = nullptr;
  SphereCollider* fist = nullptr;
  PeopleTemplates people;
};

}  // namespace sky::content::test
