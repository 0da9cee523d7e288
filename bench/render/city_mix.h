// What the game's city adds to a field of boxes, for the render bench: point lamps along
// the streets, the sea beside the city, a HUD of widgets like the play's, and a camera
// that flies a loop over the streets so culling and the sea's detail change every frame.
#pragma once

#include "engine/math/vec.h"
#include "engine/scene/component.h"

namespace sky {
class Scene;
}

namespace sky::bench {

// `count` point lamps on a grid of streets `pitch` metres apart, `columns` wide.
void AddStreetLamps(Scene& scene, int count, int columns, float pitch);
// The sea over the area south of z = 0 (the city stands north of it).
void AddSea(Scene& scene);
// A HUD as the play shows it: a mini-map frame, money and health texts, bars, and the
// on-screen buttons; `widgets` objects in all.
int AddHud(Scene& scene);

// Flies the main camera round an ellipse over the rooftops and out over the shore,
// looking ahead and down.
class FlyingCamera : public Component {
 public:
  Vec3 centre{0, 0, 150};
  float radiusX = 220.0f, radiusZ = 160.0f;
  float height = 35.0f;
  float secondsPerLap = 20.0f;
  void Update() override;

 private:
  float angle_ = 0;
};

}  // namespace sky::bench
