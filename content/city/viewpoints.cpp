#include "content/city/viewpoints.h"

#include "content/city/city_info.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "game/camera/player_camera.h"

namespace sky::content::city {

namespace {

// Holds its object at a viewpoint; added last, so its late call runs after any camera
// follower's that is still running.
class ViewpointHold : public Component {
 public:
  Vec3 position, lookAt;

  void OnEnable() override { Apply(); }
  void LateUpdate() override { Apply(); }
  void Apply() {
    transform().setPosition(position);
    transform().LookAt(lookAt);
  }
};

std::string Joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

}  // namespace

std::vector<std::string> ViewpointNames() {
  std::vector<std::string> names;
  if (CityInfo* city = CityInfo::Current())
    for (const Viewpoint& v : city->plan->viewpoints) names.push_back(v.name);
  return names;
}

bool PlaceCameraAtViewpoint(Scene& scene, std::string_view name, std::string& error) {
  CityInfo* city = CityInfo::Current();
  if (!city || !city->plan) {
    error = "the scene \"" + scene.sceneName() + "\" has no city to view";
    return false;
  }
  const Viewpoint* view = city->plan->FindViewpoint(name);
  if (!view) {
    error = "no viewpoint named \"" + std::string(name) + "\" (the city has: " + Joined(ViewpointNames()) + ")";
    return false;
  }
  GameObject* camera = nullptr;
  for (GameObject* o : scene.AllObjects())
    if (o->CompareTag("MainCamera")) {
      camera = o;
      break;
    }
  if (!camera) {
    error = "the scene has no main camera to place";
    return false;
  }
  // The orbit camera stands down while a viewpoint holds the view (its crosshair with it).
  if (auto* orbit = camera->GetComponent<game::PlayerCamera>()) orbit->setEnabled(false);
  ViewpointHold* hold = camera->GetComponent<ViewpointHold>();
  if (!hold) hold = &camera->AddComponent<ViewpointHold>();
  hold->position = view->position;
  hold->lookAt = view->lookAt;
  hold->Apply();
  return true;
}

}  // namespace sky::content::city
