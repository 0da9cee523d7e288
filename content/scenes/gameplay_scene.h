// The gameplay scene "GamePlay" (build index 3): the play-start controller, the control
// hub, the hidden HUD root, AI population, first mission point and camera root, the
// spawn point and first arrow target of every story mission, and the player characters.
// Main thread only.
#pragma once

namespace sky::content {

inline constexpr const char* kGameplaySceneName = "GamePlay";
inline constexpr int kGameplaySceneIndex = 3;

// Registers the scene (and the player character templates it spawns from).
void RegisterGameplayScene();

}  // namespace sky::content
