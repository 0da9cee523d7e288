/*
 * Turns each object in its own space on every Update. The first two scale by frame time: a speedX
 * of 20 over a 0.02 s frame gives 0.4 degrees. csRotate applies its numbers unscaled.
 */
#include "game/effects/rotators.h"

#include "engine/scene/game_object.h"
#include "engine/time/time.h"

namespace sky::game {

void RotationController::OnCreate() { tr = &transform(); }

void RotationController::Update() {
  if (tr) tr->Rotate(Vec3{speedX, speedY, speedZ} * Time::deltaTime(), Space::Self);
}

void ObjectRotation::Update() { transform().Rotate(Rotation * speed * Time::deltaTime(), Space::Self); }

void csRotate::Update() { transform().Rotate(Vec3{XRotateSpeed, YRotateSpeed, ZRotateSpeed}, Space::Self); }

}  // namespace sky::game
