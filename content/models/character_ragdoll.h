// The ragdoll of a rigged person: Rigidbodies with capsule and box shapes on the bones of
// the procedural humanoid rig (pelvis, spine, head, upper and lower arms and legs; the
// chest, neck and feet ride on their parent bone's body), joined by cone-twist joints at
// the spine, neck, shoulders and hips and hinges at the elbows and knees. The masses sum
// to the character's mass. It is built animated (kinematic bodies, shapes off: see
// engine/motor/ragdoll.h), and the shapes stay on the bones' layer, the Default layer of
// the rig, which the aim ray hits once they are on. Every pair of the character's shapes
// ignores each other, so the ragdoll and the person's own capsule never fight.
// Main thread only.
#pragma once

#include "engine/anim/humanoid_rig.h"
#include "engine/scene/game_object.h"

namespace sky::content {

// How the ragdoll's mass is shared among its bodies (sums to 1).
struct RagdollMassShares {
  float pelvis = 0.20f, spine = 0.32f, head = 0.08f;
  float upperArm = 0.03f, lowerArm = 0.02f;  // each side
  float upperLeg = 0.10f, lowerLeg = 0.05f;  // each side
};

// Builds the ragdoll on `rig`'s bones under the person's `root` (call it after the
// person's own body and shapes are made, so they are ignored too) for a character of
// `mass` kilograms. Returns the bone root (the hips), the node to switch with
// SetRagdollActive.
GameObject& BuildCharacterRagdoll(GameObject& root, HumanoidRig& rig, float mass);

}  // namespace sky::content
