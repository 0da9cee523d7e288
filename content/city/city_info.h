// The city of the running scene: its plan and the objects made for its places, published
// on the "City" object while it exists (the state report and the viewpoints read it). The
// road network lives in the scene as game components (game/world: Node, WaysControl,
// TrafficLight1), which is where the traffic finds it. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "content/city/city_plan.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace sky {
class GameObject;
}

namespace sky::content::city {

class CityInfo : public Component {
 public:
  // The city of the scene, null when the scene has none.
  static CityInfo* Current() { return current_; }

  std::shared_ptr<const CityPlan> plan;
  std::map<std::string, Ref<GameObject>> places; // every named place and point, by name
  int navPolygons = 0;                           // polygons of the city's navigation mesh (0: none yet)
  int lampLights = 0;                            // street lamps that really shine

  GameObject* FindPlace(const std::string& name) const;

  void OnCreate() override { current_ = this; }
  void OnDestroy() override {
    if (current_ == this) current_ = nullptr;
  }

 private:
  static inline CityInfo* current_ = nullptr;
};

}  // namespace sky::content::city
