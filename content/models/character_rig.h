// The rigged person: the procedural humanoid skeleton with a mesh on every bone, its
// animation controller (the states and parameters the player and the people use) and a
// head-look on the neck and spine. The player and people templates call
// BuildRiggedCharacter on their root before making any other child, so the body (the
// hips, named "Body") stays the root's first child. Main thread only.
//
// Controller states: "Grounded" (idle, walk, run by "Forward"), "Crouching", "Airborne",
// "Punch", "Kick", "Kick2", "Dance", "Swim", "Bicep", "Weight", "Running" (treadmill),
// "Fall" (death), "Attack" (people's melee), "Drive Car" with "Car Open Door", "Car Get
// In", "Car Close Door In", "Car Sit", "Car Get Out", "Car Close Door Out" by "CarStatus"
// 1..6, and "Drive Bike" with "Bike Get On", "Bike Sit", "Bike Get Off" by "BikeStatus"
// 1..3. Parameters: "Forward", "Turn", "Jump", "JumpLeg", "CarStatus", "BikeStatus"
// (floats); "OnGround" (starts true), "Crouch", "isPunch", "isKick", "isKick2", "isDance",
// "isSwimming", "exbicep", "exweight", "exrunning", "isDead", "DriveCar", "DriveBike",
// "walk", "isReloading", "isPistol", "isShooting", "isRunFast", "isAttack", "isRun",
// "RunOnfire", "isShooter", "walkInAttack", "StartFight", "weaponOn", "onGameOver"
// (bools).
#pragma once

#include <string_view>

#include "engine/anim/animator_controller.h"
#include "engine/anim/humanoid_rig.h"
#include "engine/render/mesh.h"
#include "engine/scene/game_object.h"

namespace sky::content {

// How many outfits BuildRiggedCharacter knows (variants wrap around): 0..5 everyday
// clothes (0 and 1 the player's), 6 the police uniform with its cap, 7 the gangster's
// black with a beanie, 8..11 more everyday clothes (9 a skirt-length coat, 11 a cap).
inline constexpr int kRigOutfitCount = 12;
inline constexpr int kPoliceOutfit = 6;
inline constexpr int kGangsterOutfit = 7;

// The shared controller of every rigged person.
AnimatorControllerPtr CharacterController();

// Builds the skeleton under `root` (a person `height` metres tall, facing +z, feet at the
// root), hangs the outfit's part meshes on the bones, and adds to the root an Animator with
// CharacterController() (unless it has one) and a HeadLookController with a spine and a
// neck chain (no target until the game sets one). Returns the rig.
HumanoidRig& BuildRiggedCharacter(GameObject& root, int variant, float height = 1.8f);

// The part meshes, by model name "rig<variant>/<part>" with part one of hips, belly,
// chest, neck, head, upper_arm, lower_arm, upper_leg, lower_leg, foot (each in its bone's
// space: limbs hang along -y). False for other names.
bool BuildRigPartMesh(std::string_view name, MeshData& out);

}  // namespace sky::content
