// What an explosion does around it, and a destructible target.
// ExplosionForce pushes every body near the blast away from it, once, when the blast is
// made, and the blast object leaves 3 s later. MissilDamge turns its target into an effect
// and removes it, once, when its hit points fall below 0 ("ApplyDamage" lowers them).
// Main thread only.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "engine/scene/template.h"

namespace sky::game {

class ExplosionForce : public Component {
 public:
  static constexpr float kLifetime = 3;  // s the blast object stays
  static constexpr float kUpwards = 3;   // the push's upward lift
  float radius = 5;   // m
  float power = 10;   // the push's strength

  void Start() override;
};

class MissilDamge : public Component {
 public:
  float HP = 100;
  const Template* DamageParticle = nullptr;  // the destruction effect
  Ref<GameObject> parent;                    // removed on destruction (else this object)
  bool dead = false;                         // destroyed already: the effect came once

  void OnCreate() override;
  void Update() override;
  void Dead();
};

}  // namespace sky::game
