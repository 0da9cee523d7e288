// Despawn of spawned people and traffic left behind: every frame, an object farther than
// `clearDistance` from the population manager's player (AIContoller::manager->player) is
// destroyed (`myRoot`, the root of what was spawned; the object itself when unset, with a
// log line) unless it is a placed permanent character (`isStaticMan`) or despawning is
// off (`isAuto`). Exactly `clearDistance` away stays.
//
// The spawner's live counts: a spawned person (`human`) or vehicle (`vehicle`) is counted
// off the manager's count exactly once, at the first of its death (CountOff, called by the
// death sequence), its despawn and its destruction by anything else (an explosion, the
// spawner taking it away). A corpse lingering as a ragdoll is not counted again when it is
// despawned, and a hand-placed person (neither flag set, or no DestroySceneObject at all)
// is never counted off, so the counts match the live population and the spawner never
// overfills. Main thread only.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

namespace sky::game {

class DestroySceneObject : public Component {
 public:
  float clearDistance = 150;  // m from the player beyond which it goes
  Ref<GameObject> myRoot;     // what is destroyed: the root of the spawned object
  bool isStaticMan = false;   // placed and permanent: never despawned, never killed by vehicles
  bool human = false;         // counts in the spawner's human count
  bool vehicle = false;       // counts in the spawner's vehicle count
  bool isAuto = false;        // despawning is switched off

  // Lowers the manager's human and/or vehicle count for this object unless it has been
  // counted off already (or was never counted); true when it lowered a count now.
  bool CountOff();
  bool countedOff() const { return countedOff_; }
  // CountOff on the DestroySceneObject of `object` (false when it has none).
  static bool CountOff(GameObject& object);

  void Update() override;
  void OnDestroy() override;

 private:
  bool countedOff_ = false;
  bool warnedRoot_ = false;
};

}  // namespace sky::game
