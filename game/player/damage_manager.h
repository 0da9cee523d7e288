// Hit points of a damageable object that the generic "ApplyDamage" message reaches
// (explosions, rockets). It dies once: the first time its HP falls below 1 it counts a
// kill (isDeadCount), leaves its death effect, goes (back to the pool, or destroyed) and
// hears "OnDead"; damage after that changes nothing. Main thread only.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "engine/scene/template.h"

namespace sky::game {

class ObjectPool;
struct DamagePack;

class DamageManager : public Component {
 public:
  const Template* Effect = nullptr;  // death effect
  int HP = 100;                      // hit points
  bool isVehicle = false;            // an AI traffic vehicle (the traffic count learns of its death)
  Ref<GameObject> LatestHit;         // owner of the last damage taken
  bool isRun = false;                // its death was already counted against the traffic
  bool isDeadCount = false;          // its death counts as a kill (GlobalConstant::totalKill)

  DamageManager();
  void OnCreate() override;

  void ApplyDamage(const DamagePack& pack);
  void ApplyDamage(int damage);
  void Dead();

  bool dead() const { return dead_; }

 private:
  Ref<ObjectPool> objPool;
  bool dead_ = false;  // Dead() has run
};

}  // namespace sky::game
