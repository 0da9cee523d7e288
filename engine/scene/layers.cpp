/*
 * Keeps one process-wide table of layer names, filled with the built-in ones on first use, and
 * looks it up by number or by name.
 */
#include "engine/scene/layers.h"

#include <array>

namespace sky::layers {

namespace {
std::array<std::string, kCount>& Names() {
  static std::array<std::string, kCount> names = [] {
    std::array<std::string, kCount> n;
    n[kDefault] = "Default";
    n[kTransparentFX] = "TransparentFX";
    n[kIgnoreRaycast] = "Ignore Raycast";
    n[kWater] = "Water";
    n[kUI] = "UI";
    return n;
  }();
  return names;
}
}  // namespace

void SetName(int layer, const std::string& name) {
  if (layer >= 0 && layer < kCount) Names()[layer] = name;
}

const std::string& Name(int layer) {
  static const std::string none;
  return layer >= 0 && layer < kCount ? Names()[layer] : none;
}

int NameToLayer(const std::string& name) {
  // Unnamed slots hold empty strings, so without the check an empty name would match the first of
  // them.
  for (int i = 0; i < kCount; ++i)
    if (!name.empty() && Names()[i] == name) return i;
  return -1;
}

}  // namespace sky::layers
