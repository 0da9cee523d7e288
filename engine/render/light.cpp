/*
 * Keeps enabled lights in one shared registry and converts a component into the plain sun or lamp
 * data that shading takes. Joining and leaving both go through slot_, the light's own record of
 * its place.
 */
#include "engine/render/light.h"

#include "engine/render/render_settings.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace sky {

ComponentRegistry<Light>& Light::Registry() {
  static ComponentRegistry<Light> registry(true);
  return registry;
}

Light::~Light() { Registry().Leave(slot_); }
void Light::OnEnable() { Registry().Join(this, slot_); }
void Light::OnDisable() { Registry().Leave(slot_); }

SunLight Light::ToSun() const {
  SunLight sun;
  sun.direction = transform().forward();
  sun.colour = colour;
  sun.intensity = intensity > 0 ? intensity : 0;
  sun.ambientSky = RenderSettings::ambientSky;
  sun.ambientGround = RenderSettings::ambientGround;
  return sun;
}

PointLight Light::ToLamp() const {
  PointLight lamp;
  lamp.position = transform().position();
  lamp.colour = colour;
  // Negative values become 0, so a light can't subtract from the scene.
  lamp.intensity = intensity > 0 ? intensity : 0;
  lamp.range = range > 0 ? range : 0;
  lamp.enabled = true;
  return lamp;
}

}  // namespace sky
