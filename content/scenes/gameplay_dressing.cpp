#include "content/scenes/gameplay_dressing.h"

#include "content/city/city_builder.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/scene/scene.h"

namespace sky::content {

namespace {

void BuildLight(Scene& scene) {
  GameObject& sun = scene.CreateObject("Sun");
  // High in the north-east: the light falls on the faces the avenue views look at.
  sun.transform().setEulerAngles({48, 215, 0});
  auto& light = sun.AddComponent<Light>(LightType::Directional);
  light.intensity = 0.9f;
  // A hazy harbour day: the fog takes the far side of the city and the open sea.
  RenderSettings::fog.enabled = true;
  RenderSettings::fog.start = 160.0f;
  RenderSettings::fog.end = 1000.0f;
}

}  // namespace

city::CityInfo& BuildGameplayDressing(Scene& scene) {
  BuildLight(scene);
  return city::BuildGameCity(scene);
}

}  // namespace sky::content
