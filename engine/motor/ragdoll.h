// Switching a character between animated and ragdoll. A ragdoll is a tree of Rigidbodies
// on the bone objects under a bone root (the hips), joined by joints, with solid shapes on
// the bones. Animated, every body is kinematic and every solid shape off: the bodies follow
// their bones as the rig poses them (a kinematic body goes where its transform is at each
// physics step) and nothing collides. As a ragdoll, every body is dynamic and every solid
// shape on, and the character's pose writers (its HumanoidRig and HeadLookController, on
// the bone root or above it) stop, so the physics alone moves the bones. Trigger volumes
// on the bones (fists, feet) are not ragdoll parts and are left as they are.
// Main thread only.
#pragma once

#include "engine/scene/game_object.h"

namespace sky {

// active = true: every Rigidbody on `boneRoot` and below it is dynamic, every solid shape
// there enabled, the pose writers above disabled. false: kinematic, shapes off, the pose
// writers enabled again. Inactive objects below are included.
void SetRagdollActive(GameObject& boneRoot, bool active);

// Every pair of shapes on `root` and below it ignores each other (Physics::IgnoreCollision),
// so a character's own capsule, ragdoll and volumes never push one another. Call it once
// the character's last shape is made; calling it again adds the newer shapes.
void IgnoreCollisionsWithin(GameObject& root);

}  // namespace sky
