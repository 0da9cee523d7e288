// What launchers and projectile movers share: who fired, what they home on, the tags they
// hunt and the tags they leave alone, and the spin a shot gives a barrel cluster.
// Launchers hand their values to each projectile they spawn. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

namespace sky::game {

class ObjectPool;

class WeaponBase : public Component {
 public:
  Ref<GameObject> Owner;                        // the shooter; a launcher's root when left empty
  Ref<GameObject> Target;                       // on a projectile: what it homes on
  Ref<ObjectPool> objectPool;                   // on a pooled projectile: its pool record
  std::vector<std::string> TargetTag{"Enemy"};  // tags of what this weapon hunts and damages
  std::vector<std::string> IgnoreTag;           // tags its damage never touches
  bool RigidbodyProjectile = false;             // projectiles are launched by a physics force
  Vec3 TorqueSpeedAxis;                         // degrees per second per axis given to TorqueObject per shot
  Ref<GameObject> TorqueObject;                 // a part that spins while the gun fires
};

}  // namespace sky::game
