// What a wheel found under it on the last physics step, and its suspension settings.
#pragma once

#include "engine/math/vec.h"

namespace sky {

class Collider;

struct JointSpring {
  float spring = 35000.0f;     // N/m, stiffness of the suspension
  float damper = 4500.0f;      // N s/m, against the rate of compression
  float targetPosition = 0.5f; // 0..1 of the travel, the compression at which the spring pushes nothing
};

struct WheelHit {
  Collider* collider = nullptr;  // the ground shape (its object's tag names the ground kind)
  Vec3 point;                    // world, metres: where the tyre touches
  Vec3 normal;                   // world unit normal of the ground there
  Vec3 forwardDir;               // world unit: the wheel's rolling direction in the ground plane
  Vec3 sidewaysDir;              // world unit: its right, in the ground plane
  float force = 0;               // N, the suspension force pressing the tyre down
  float forwardSlip = 0;         // m/s, ground speed - rim speed: negative driving, positive braking
  float sidewaysSlip = 0;        // m/s, ground speed along sidewaysDir
};

}  // namespace sky
