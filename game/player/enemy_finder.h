// A target picker for aimed guns (the player helicopter's): every frame it collects the
// objects of one kind within `radius` of `detectionPoint`, orders them by distance from
// the finder itself and exposes the nearest as SelectedTarget (none when nothing is in
// range). Shapes under the finder's own root are never candidates (a flying car does not
// pick itself). Kinds: StaticEnemy ("staticEnemy" objects), FlyObject (shooting targets
// with a BulletHitterController), Human (objects tagged "Human") and Vehicle (objects
// tagged "Vehicle"); the last two read the tags until the people's and the cars'
// controllers exist. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

namespace sky {
class Collider;
}

namespace sky::game {

enum class FindObjType : int32_t { Vehicle = 0, StaticEnemy = 1, Human = 2, FlyObject = 3 };

class EnemyFinder : public Component {
 public:
  std::vector<Ref<GameObject>> Enemies;           // candidates of the last frame, nearest first
  Ref<GameObject> SelectedTarget;                  // the nearest, or none
  FindObjType findObjectType = FindObjType::Human;  // what to look for
  float radius = 100;                              // metres
  Ref<GameObject> detectionPoint;                  // centre of the search (the finder itself when empty)

  void Start() override;
  void Update() override;

  bool IsCandidate(const GameObject& object) const;
};

}  // namespace sky::game
