#include "content/scenes/gameplay_dressing.h"

#include "content/city/city_builder.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/scene/scene.h"

namespace sky::content {

namespace {

void BuildLight(Scene& scene) {
  GameObject& sun = scene.CreateObject("Sun");
  sun.transform().setEulerAngles({48, 35, 0});
  auto& light = sun.AddComponent<Light>(LightType::Directional);
  light.intensity = 0.9f;
  // A hazy harbour day: the fog takes the far side of the city and the open sea.
  RenderSettings::fog.enabled = true;
  RenderSettings::fog.start = 140.0f;
  RenderSettings::fog.end = 900.0f;
}

}  // namespace

city::CityInfo& BuildGameplayDressing(Scene& scene) {
  BuildLight(scene);
  return city::BuildGameCity(scene);
}

}  // namespace sky::content
