// The start of a play in the gameplay scene: spawns the character the player selected
// (saved under "Player") at the spawn point of the current story mission (saved under
// "mission"), points its direction arrow at that mission's first target, and shows the
// HUD, the AI population, the first mission point and the gameplay camera.
// Single instance, published in `Instance` on creation; other components find the
// spawned player through `Instance->plyr`, the AI population manager gets the player and
// its gun holder. Main thread only.
#pragma once

#include <optional>
#include <vector>

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "engine/scene/template.h"

namespace sky::game {

class GameController : public Component {
 public:
  static GameController* Instance;  // the instance, or null
  // The name of the gun holder object in a player character's hand.
  static constexpr const char* kGunHolderName = "GunHolder";

  std::vector<const Template*> Players;          // player character template per character index
  std::vector<Ref<GameObject>> PlayerSpawnPoints;  // spawn point per mission number
  float playerRotation = 0;                      // spawn heading, degrees about the vertical axis
  Ref<GameObject> Canvas;       // gameplay HUD root
  Ref<GameObject> camera;       // gameplay camera root
  Ref<GameObject> AIControl;    // root of the AI population
  Ref<GameObject> firstPoint;   // first mission point
  Ref<GameObject> TimerPannel;  // not used here
  std::vector<Ref<GameObject>> target;  // direction-arrow target per mission number
  Ref<GameObject> plyr;         // the spawned player, set at start

  // Where the player starts instead of the mission's spawn point (tests, screenshots):
  // set before the play starts; the mission and its arrow are unchanged.
  struct StartPlacement {
    Vec3 position;  // world, the player's feet
    float yaw = 0;  // degrees about the vertical axis
  };
  std::optional<StartPlacement> startOverride;

  void OnCreate() override;
  // The play start, once, when the scene's objects first run.
  void Start() override;
  void OnDestroy() override;

 private:
  void SpawnPlayer(int characterIndex, int mission);
};

}  // namespace sky::game
