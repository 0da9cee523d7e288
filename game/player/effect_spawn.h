// Puts an effect (blood, sparks, smoke, a shell) into the world for `lifetime` seconds:
// from the shared pool when the scene has one, else as a fresh copy destroyed after the
// lifetime. A lifetime of 0 or less keeps the effect (pooled copies keep their record's).
// Null template: nothing. Main thread only.
#pragma once

#include "engine/math/quat.h"
#include "engine/math/vec.h"
#include "engine/scene/template.h"

namespace sky {
class GameObject;
class Scene;
}  // namespace sky

namespace sky::game {

GameObject* SpawnEffect(Scene& scene, const Template* effect, Vec3 position, const Quat& rotation, float lifetime);

}  // namespace sky::game
