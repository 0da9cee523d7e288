// The player characters and the player's camera rig, as scene files would hold them.
// Each character template is a rigged person tagged "Player" on the ignore-ray layer (so
// the aim and line-of-sight rays pass through it) with its physics body, capsule and
// character motor, its input and melee components, fists and feet that strike
// ("fightingOrgan" trigger volumes), a gun model and muzzle flash per gun index, and the
// direction arrow. One template per character index, so the character chosen in the menu
// decides which one spawns. The characters (body, mass, speeds) come from the data file
// characters.json and the gun models and their flash rates from guns.json, read at each
// registration. Main thread only.
#pragma once

#include <vector>

#include "engine/scene/template.h"

namespace sky {
class GameObject;
}

namespace sky::content {

// Registers (or re-registers) the character templates; element i is character index i.
std::vector<const Template*> RegisterPlayerPlaceholders();

// Puts the on-foot orbit camera on the main camera object: the follow and firing
// framings, the line-of-sight layers, the crosshair images, the camera's water volume and
// its hidden underwater overlay.
void AddPlayerCamera(GameObject& mainCamera);

}  // namespace sky::content
