// Physics and rendering layers: 32 numbered layers with names, and 32-bit masks of them.
#pragma once

#include <cstdint>
#include <string>

namespace sky {

using LayerMask = uint32_t;

namespace layers {

inline constexpr int kDefault = 0;
inline constexpr int kTransparentFX = 1;
inline constexpr int kIgnoreRaycast = 2;
inline constexpr int kWater = 4;
inline constexpr int kUI = 5;
inline constexpr int kCount = 32;

// Every layer but "Ignore Raycast": what an unmasked ray cast hits.
inline constexpr LayerMask kDefaultRaycastLayers = ~(LayerMask{1} << kIgnoreRaycast);
inline constexpr LayerMask kEverything = ~LayerMask{0};

// Names a layer (content does this once at start); names are unique.
void SetName(int layer, const std::string& name);
const std::string& Name(int layer);
// The layer with that name, or -1.
int NameToLayer(const std::string& name);
constexpr LayerMask Mask(int layer) { return layer >= 0 && layer < kCount ? LayerMask{1} << layer : 0; }

}  // namespace layers
}  // namespace sky
