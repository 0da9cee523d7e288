// The game's procedural models: meshes assembled by code from the renderer's primitives,
// registered in the active renderer's libraries under their name on first use. Without a
// render system (headless tools, most tests) a model reads as empty handles and the objects
// that carry it simply draw nothing. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/render/mesh.h"
#include "engine/render/resource_libraries.h"

namespace sky::content {

struct Model {
  MeshHandle mesh;
  MaterialHandle material;  // lit, white: the mesh's vertex colours show through
};

// Models by name: "character0", "character1" (player stand-ins, feet at the origin, facing
// +z, 1.8 m tall), "arrow" (the direction arrow, pointing +z), "box" (a 1 m cube),
// "ground" (a 1 m square facing up, scaled by its object), "wheel" (the landmark wheel's
// turning part: rim, spokes and cabins, 30 m across, axle along z) and "wheel_stand" (its
// legs and hub). Unknown names log a warning and read as empty.
Model GetModel(std::string_view name);

// A model registered under `key` on first use, its mesh made by `build`, with the shared
// vertex-lit material; empty handles without a renderer.
Model GetBuiltModel(const std::string& key, const std::function<MeshData()>& build);

// The one unlit white material, for things that shine by themselves (muzzle flashes,
// tracers, a rocket's exhaust): their tint reads at full strength in sun and shade alike.
// Empty without a renderer.
MaterialHandle GlowMaterial();

}  // namespace sky::content
