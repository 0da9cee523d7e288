// Something agents steer around without being an agent itself: the player, a parked car.
// It is a cylinder (radius, height) at its object's position that joins the crowd as a
// member with no path of its own, so agents avoid it and keep their distance as they do
// from each other. It does not cut the mesh (paths are planned as if it were not there);
// disabling it takes it out of the crowd at once. Main thread only.
#pragma once

#include "engine/scene/component.h"

namespace sky {

class NavSystem;

class NavMeshObstacle : public Component {
 public:
  NavMeshObstacle() = default;
  ~NavMeshObstacle() override;

  float radius = 0.5f;  // metres
  float height = 2.0f;  // metres

  // True while it takes part in the crowd (enabled and on a mesh).
  bool inCrowd() const { return crowdIndex_ >= 0; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class NavSystem;
  NavSystem* system_ = nullptr;
  int crowdIndex_ = -1;
};

}  // namespace sky
