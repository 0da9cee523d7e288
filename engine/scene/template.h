// Templates: named builders of scene objects, with their own default rotation and scale.
// Content registers them once at start; spawning a copy runs the builder (Scene::Spawn).
// The library lives for the whole process, so `const Template*` never dangles.
#pragma once

#include <functional>
#include <string>

#include "engine/math/quat.h"
#include "engine/math/vec.h"

namespace sky {

class GameObject;

struct Template {
  std::string name;
  int id = 0;  // stable number, in registration order from 1
  Quat rotation;
  Vec3 scale{1, 1, 1};
  // Adds the copy's components and children; the root object is made by the scene.
  std::function<void(GameObject&)> build;
};

namespace templates {

// Registers (or replaces the builder of) the template with that name.
const Template* Register(const std::string& name, std::function<void(GameObject&)> build, Quat rotation = {},
                         Vec3 scale = {1, 1, 1});
// The template with that name, or null with a warning log line.
const Template* Find(const std::string& name);
// Forgets every template (tests).
void Clear();

}  // namespace templates
}  // namespace sky
