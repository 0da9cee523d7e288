// The city's procedural models and materials, registered in the active renderer on first
// use (as content/models does for the characters): building facades by style and storey
// count, street furniture, traffic lights, the landmark wheel's rim, cabins and stand.
// Without a render system every model reads as empty handles. Main thread only.
#pragma once

#include <string_view>
#include <vector>

#include "content/city/city_layout.h"
#include "content/models/models.h"
#include "engine/math/quat.h"
#include "engine/render/bounds.h"
#include "engine/render/resource_libraries.h"

namespace sky::content::city {

// Building models: a unit footprint (1 x 1, centred) one unit high, base at y = 0,
// scaled by the object to the building's size. Storeys show as window bands. Far away
// (about 150 m for a building 40 m across, further for bigger ones) the facade is drawn
// as flat bands and mullions, without the windows' depth.
Model GetBuildingModel(BuildingStyle style, int floors);
// The part of every building model that is solid all through (inside the window recesses
// and under the parapet), model space: it hides what stands behind the building.
Aabb BuildingCore();

// "tree", "lamp", "bench", "bin", "hydrant", "bollard", "planter", "fountain",
// "car_stand", "traffic_pole" (pole and signal housing, lamps face +z), "lens" (one signal
// lamp, a disc facing +z), "helipad" (a 1 x 1 pad with its H, scaled), "gym_bench",
// "treadmill", "weights", "bar_counter", "dj_booth". Unknown names log a warning.
// Trees, lamps, traffic poles, lenses and the small street props come with their far
// versions ("tree:far" and the like) linked as the mesh's level of detail, and the small
// ones are not drawn at all once they would be a few pixels.
Model GetCityModel(std::string_view name);

// The landmark wheel: rim with spokes (axle along z, centred on the hub), one cabin
// (centred), and the stand (legs from the ground to the hub, hub at y = 0).
Model GetWheelRimModel(float radius);
Model GetWheelCabinModel();
Model GetWheelStandModel(float radius, float hubHeight);

// The cabin's glass pod: a capsule along x, metres (its shape as the builder gives it).
inline constexpr float kCabinRadius = 1.25f;
inline constexpr float kCabinLength = 4.6f;
// The stand's four leaning legs, in the stand's frame (hub at y = 0), for a hub
// `hubHeight` above the ground: the model draws them, the builder makes them solid.
struct WheelLeg {
  Vec3 size, centre;
  Quat rotation;
};
std::vector<WheelLeg> WheelStandLegs(float hubHeight);

// Materials: "lens_red", "lens_yellow", "lens_green" (glowing signal lamps), "pool_water"
// (see-through blue), "glass_glow" (lit windows), "dance_floor". Empty without a renderer.
MaterialHandle GetCityMaterial(std::string_view name);

// Registers `data` as the mesh called `key`, or replaces the mesh already called that.
MeshHandle RegisterCityMesh(const std::string& key, MeshData data);
// Beyond `distance` metres `far` is drawn in place of `mesh` (an empty `far`: nothing);
// see MeshLibrary::SetLod. False without a renderer or for a bad handle or distance.
bool SetCityMeshLod(MeshHandle mesh, MeshHandle far, float distance);

}  // namespace sky::content::city
