// The gameplay scene's world: the sun, sky and fog, and the city (content/city) with its
// streets, buildings, places, harbour and the landmark wheel turning in its park. The
// city's plan gives the mission starts and the viewpoints. Main thread only.
#pragma once

#include "content/city/city_info.h"

namespace sky {
class Scene;
}

namespace sky::content {

city::CityInfo& BuildGameplayDressing(Scene& scene);

}  // namespace sky::content
