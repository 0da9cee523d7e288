// The damage a projectile does when it touches something, on the projectile itself.
//
// On a contact: the player on foot loses GlobalConstant::HpDecRatioPlayer (blood shown
// while alive); a bullet (not a rocket) on a "Vehicle" takes 10 from its StatusInGame and
// shows the vehicle-hit effect; a "staticEnemy" loses 100. A rocket (isLuncher) also runs
// the generic path: the "ApplyDamage" message with a DamagePack to what it hit, or, when
// Explosive, to every shape within DamageRadius (once per shape) after pushing the bodies
// within ExplosionRadius. Then the projectile is gone (destroyed, or back in the pool when
// its lifetime returns it first). Tags in IgnoreTag are never damaged, nor the Owner by
// its own explosion. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "engine/scene/template.h"

namespace sky {
struct Collision;
}

namespace sky::game {

class ObjectPool;
struct DamagePack;

class DamageBase : public Component {
 public:
  std::vector<const Template*> Effect;          // [0]: hit effect, [1]: vehicle-hit effect
  Ref<GameObject> Owner;                        // the shooter (set by the launcher)
  int Damage = 20;                              // hit points the generic message carries
  std::vector<std::string> TargetTag{"Enemy"};  // set by the launcher
  std::vector<std::string> IgnoreTag;           // objects with these tags are never damaged

  // False when the object's tag is one of IgnoreTag.
  bool DoDamageCheck(const GameObject& object) const;
  // Switches off contacts between this projectile and the shooter's shapes (and every
  // shape under the Owner's root).
  void IgnoreSelf(GameObject& shooter);
};

class Damage : public DamageBase {
 public:
  bool Explosive = false;        // explodes (area damage) instead of hitting one object
  float DamageRadius = 20;       // metres: every shape within gets the message
  float ExplosionRadius = 20;    // metres: every body within is pushed
  float ExplosionForce = 1000;   // the push, newtons over a step at the centre
  bool HitedActive = true;       // contacts run the generic damage path
  Vec3 effectPosition;           // world: where the hit effect goes
  bool isLuncher = false;        // a rocket: skips the bullet rules for vehicles
  bool inVehicle = false;        // the last contact was a bullet on a vehicle (effect [1])

  void OnCreate() override;
  void OnContactEnter(const Collision& contact) override;

  // The hit effect, the explosion when Explosive, then the projectile goes.
  void Active();
  // The message to the one object touched.
  void NormalDamage(const Collision& contact);
  // Pushes and area damage around the projectile.
  void ExplosionDamage();

 private:
  void Finish();  // destroy or return to the pool
  DamagePack Pack() const;
  Ref<ObjectPool> objPool;
  bool spent_ = false;  // this flight already hit something
};

}  // namespace sky::game
