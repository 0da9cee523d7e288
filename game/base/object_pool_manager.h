// The scene's pool of reusable copies. Spawn hands out a returned copy of the same
// template when one is free (told apart by the template the copy was made from), else
// makes a new one; copies whose template carries an ObjectPool record are remembered in
// `usedObject` for reuse, others are plain copies the caller owns. Copies are never
// freed by the pool: one that something destroys leaves a dead entry that searches skip.
// Main thread only.
#pragma once

#include <vector>

#include "engine/math/quat.h"
#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "engine/scene/template.h"
#include "game/base/object_pool.h"

namespace sky::game {

class ObjectPoolManager : public Component {
 public:
  std::vector<Ref<ObjectPool>> usedObject;  // every pooled record made here, in creation order

  // A copy of `source` at a world placement, pooled when it can be. `lifetime` -1 keeps
  // the record's own LifeTime. Null template: a warning and null.
  GameObject* Spawn(const Template* source, Vec3 position, const Quat& rotation, float lifetime = -1);
  // Forgets every record (the copies stay in the scene).
  void ClearPool() { usedObject.clear(); }
};

}  // namespace sky::game
