// A zone that wakes its guards: a sphere trigger volume with a list of characters (the
// static police and gunmen, helicopter gunmen). When the player on foot, a car the player
// drives or the player's helicopter enters it, the zone switches its volume off (it wakes
// once) and sets `activeEnemy` on every listed character still alive, showing each one's
// kill-target arrow. An AI-driven car wakes nothing. `PoliceParent`, the zone's police
// group, is shown 2 s after the zone is first enabled. Main thread only.
#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

namespace sky {
class SphereCollider;
}

namespace sky::game {

class AICharacterControl;

class EnemyActivater : public Component {
 public:
  static constexpr float kShowGroupDelay = 2.0f;  // s after the first enable

  Ref<GameObject> PoliceParent;                          // shown 2 s in; none is fine
  std::vector<Ref<AICharacterControl>> nearObjController;  // the characters it wakes

  // How many times the zone has woken its list (0 or 1).
  int wakings() const { return wakings_; }

  void OnEnable() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  Routine waitToActiveEnemies();
  void WakeTheList();
  Ref<SphereCollider> volume_;
  bool started_ = false;
  int wakings_ = 0;
};

}  // namespace sky::game
