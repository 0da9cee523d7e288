// What the weapon tests share: the player test bed plus physics, the shared pool and
// finder, a launcher on its own object, a trigger held every frame, and a plain projectile
// template with a body.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/template.h"
#include "game/base/finder_pool.h"
#include "game/base/object_pool.h"
#include "game/base/object_pool_manager.h"
#include "game/base/weapon_system.h"
#include "game/base/weapon_system_manager.h"
#include "game/player/weapon_launcher.h"
#include "player_fixture.h"

namespace sky::game::test {

// Calls a function every frame (a held fire input, a per-frame probe).
class EveryFrame : public Component {
 public:
  std::function<void()> call;
  void Update() override {
    if (call) call();
  }
};

class WeaponTest : public PlayerTest {
 protected:
  WeaponTest() {
    scene->AddSystem(&physics);
    MakeServices();
    bulletTemplate = templates::Register("WeaponTestBullet", [](GameObject& o) {
      auto& body = o.AddComponent<Rigidbody>();
      body.setUseGravity(false);
      o.AddComponent<SphereCollider>().setRadius(0.05f);
      o.AddComponent<ObjectPool>().LifeTime = 1;
    });
  }

  // The shared pool and tag finder the launchers look for, as the gameplay scene holds them.
  void MakeServices() {
    GameObject& services = scene->CreateObject("WeaponSystem");
    services.AddComponent<ObjectPoolManager>();
    services.AddComponent<FinderPool>();
    services.AddComponent<WeaponSystemManager>();
  }

  WeaponLauncher& MakeLauncher(Vec3 at = {}, const char* name = "Gun") {
    GameObject& gun = scene->CreateObject(name);
    gun.transform().setPosition(at);
    WeaponLauncher& launcher = gun.AddComponent<WeaponLauncher>();
    launcher.OnActive = true;
    return launcher;
  }

  // Holds the launcher's trigger: one shot attempt every frame from now on.
  EveryFrame& Hold(WeaponLauncher& launcher) {
    EveryFrame& hold = launcher.gameObject().AddComponent<EveryFrame>();
    Ref<WeaponLauncher> ref(&launcher);
    hold.call = [ref] {
      if (WeaponLauncher* l = ref.get()) l->Shoot();
    };
    return hold;
  }

  // Game times (seconds) of the shots that leave while running `seconds`.
  std::vector<double> ShotTimes(WeaponLauncher& launcher, double seconds) {
    std::vector<double> times;
    int seen = launcher.shotsFired();
    const double end = Time::time() + seconds - 1e-9;
    while (Time::time() < end) {
      scene->Frame(kFrame);
      for (; seen < launcher.shotsFired(); ++seen) times.push_back(Time::time());
    }
    return times;
  }

  PhysicsSystem physics;
  const Template* bulletTemplate = nullptr;
};

}  // namespace sky::game::test
