// A flying car's crash in the air: while the rule is on (the car bundle arms it 5 s into
// flying mode) and the car is in flying control, striking the scenery (tag "scene") or a
// building (tag "Building": the city's buildings carry that tag, not "scene") sets the
// car's hit points to -1, and the car's traffic record blows it up. FlyingCarAI only marks
// the city's flying cars. Main thread only.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "game/base/status_in_game.h"

namespace sky::game {

class ExplosionOnFlyCollision : public Component {
 public:
  Ref<GameObject> explosionObject;  // not used
  Ref<StatusInGame> status;         // the car's own hit points, found at start
  bool isWorking = false;           // the rule is on

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnContactEnter(const Collision& contact) override;
};

class FlyingCarAI : public Component {};

}  // namespace sky::game
