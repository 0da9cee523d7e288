/*
 * Looks up material parameters by name and works out the base colour. Floats live in an open map,
 * while colour names map to three fixed fields.
 */
#include "engine/render/material.h"

#include "engine/core/log.h"
#include "engine/math/mathf.h"

namespace sky {

float Material::GetFloat(const std::string& key, float fallback) const {
  // find, unlike operator[], adds no entry for a missing key.
  auto it = floats.find(key);
  return it == floats.end() ? fallback : it->second;
}

void Material::SetColour(const std::string& key, Colour value) {
  if (key == "_Color")
    colour = value;
  else if (key == "_Color2")
    secondColour = value;
  else if (key == "_EmissionColor")
    emission = value;
  else
    log::Warning("material '" + name + "': no colour named '" + key + "'");
}

Colour Material::GetColour(const std::string& key) const {
  if (key == "_Color") return colour;
  if (key == "_Color2") return secondColour;
  if (key == "_EmissionColor") return emission;
  log::Warning("material '" + name + "': no colour named '" + key + "'");
  return Colour::white();
}

Colour Material::baseColour() const {
  if (shader != ShaderPath::LerpColours) return colour;
  // An unset blend value reads as 0 and gives colour; 1.5 clamps to 1 and gives secondColour.
  return Lerp(colour, secondColour, Clamp01(GetFloat(kLerpValue)));
}

}  // namespace sky
