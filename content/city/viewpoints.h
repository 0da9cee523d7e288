// Named viewpoints of the city (the layout file's "viewpoints"): `--view NAME` puts the
// scene's main camera at one and holds it there, whatever else would move the camera.
// Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sky {
class Scene;
}

namespace sky::content::city {

// Places the main camera (the object tagged "MainCamera", shown or not) at the city's
// viewpoint `name`, looking at its target, and keeps it there every frame. False, with
// `error` naming the viewpoints there are, when the scene has no city, no such viewpoint
// or no main camera.
bool PlaceCameraAtViewpoint(Scene& scene, std::string_view name, std::string& error);

// The names of the running city's viewpoints (empty without a city).
std::vector<std::string> ViewpointNames();

}  // namespace sky::content::city
