// The population spawner: every `InstantiateTime` seconds it looks for spawn waypoints
// (shapes on the `nodeMask` layers) within 100 m of the player and puts an AI car on each
// one the main camera does not see and no car stands on, up to the manager's limit; the
// car is named "AIVehicle", drives away from the waypoint along its street and keeps
// right of the waypoint line. A traffic car that has driven more than `recycleDistance`
// from the player while out of view is taken away (its count goes back to the manager),
// so the traffic stays round the player. Each car carries a DestroySceneObject (vehicle),
// which despawns it beyond its clearDistance and counts it off exactly once however it
// goes.
//
// People: every `InstantiateTime` seconds one of the manager's human templates is spawned
// on the navigation mesh within 50 m of the player (preferring points the main camera does
// not see; a moving player's circle leads it by where it will be in a few seconds, so the
// street ahead fills as the one behind empties), up to `maxHumans`; each carries a
// DestroySceneObject (human), so it is counted off once, and joins the street area
// (NearObjectController) it appears in. People left more than `humanRecycleDistance`
// behind out of view are taken away and counted off, so the crowd walks with the player.
// The first round that finds the player puts out `startCrowd` people at once (the
// population the play starts with).
// Main thread only.
#pragma once

#include "engine/math/vec.h"
#include "engine/nav/nav_areas.h"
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
  static constexpr float kHumanSpawnRadius = 50;    // m round the player
  static constexpr float kHumanSampleRadius = 100;  // m a spawn point may move to reach the mesh
  float humanTimer = 0;          // s to the next person
  bool createHumans = true;
  int IndexHuman = 0;            // template index of the last person
  float humanRecycleDistance = 70;  // m beyond which unseen people go
  Ref<GameObject> AiHumanCreated;   // the last person spawned
  int startCrowd = 0;               // people put out at once in the first round with a player
  NavAreaMask humanAreas = kAllAreas;  // where a person may be put out (the ground people walk)

  void OnCreate() override;
  void Update() override;
  // One spawn round centred on `centre`.
  void SpawnRound(Vec3 centre);
  // Takes away the AI-driven cars beyond `recycleDistance` of `centre` that are out of view.
  void Recycle(Vec3 centre);
  // Puts a car on the waypoint unless one stands there or the limit is reached.
  void InstantiateVehicle(GameObject& node);
  // Puts a copy of the template on the mesh near `centre` unless the limit is reached;
  // the copy, or null.
  GameObject* CeateAIHuman(const Template& person, Vec3 centre);
  // Takes away the spawned people beyond humanRecycleDistance of `centre` out of view.
  void RecycleHumans(Vec3 centre);
  // One person round (the timer and the template draw).
  void HumanRound(Vec3 centre);

 private:
  // The centre of the people's spawn circle: the player, led by its recent velocity.
  Vec3 HumanCentre(Vec3 player);
  bool crowdPlaced_ = false;
  bool seenPlayer_ = false;
  Vec3 lastPlayer_;
  Vec3 playerVelocity_;  // m/s, smoothed
};

}  // namespace sky::game
