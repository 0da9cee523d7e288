// The population spawner: every `InstantiateTime` seconds it looks for spawn waypoints
// (shapes on the `nodeMask` layers) within 100 m of the player and puts an AI car on each
// one the main camera does not see and no car stands on, up to the manager's limit; the
// car is named "AIVehicle", drives away from the waypoint along its street and keeps
// right of the waypoint line. A traffic car that has driven more than `recycleDistance`
// from the player while out of view is taken away (its count goes back to the manager),
// so the traffic stays round the player. Each car carries a DestroySceneObject (vehicle),
// which despawns it beyond its clearDistance and counts it off exactly once however it goes. The pedestrians' side is not built yet.
// Main thread only.
#pragma once

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/layers.h"
#include "engine/scene/ref.h"
#include "game/world/ai_contoller.h"

namespace sky::game {

class CreateAI : public Component {
 public:
  static constexpr float kSpawnRadius = 100.0f;  // m round the player

  LayerMask nodeMask = 0;       // layers of the spawn waypoints' shapes
  float InstantiateTime = 1;    // s between spawn rounds
  float vehicleTimer = 0;       // s to the next round
  bool createVehicles = true;
  float offsetDistance = 8;     // m: no spawn where a vehicle stands this close
  Ref<AIContoller> AICScript;   // the manager
  Ref<GameObject> AiVehicleCreated;  // the last car spawned
  int randomWay = 0;            // 1 against the links, 2 along them (two-way waypoints)
  int indexNumCar = 0;          // template index of the last car
  float recycleDistance = 120;  // m from the player beyond which unseen traffic goes

  void OnCreate() override;
  void Update() override;
  // One spawn round centred on `centre`.
  void SpawnRound(Vec3 centre);
  // Takes away the AI-driven cars beyond `recycleDistance` of `centre` that are out of view.
  void Recycle(Vec3 centre);
  // Puts a car on the waypoint unless one stands there or the limit is reached.
  void InstantiateVehicle(GameObject& node);
};

}  // namespace sky::game
