// Two pieces of the gameplay scene round the parked cars: the CarActivationController that
// opens the handles of the cars the player owns (every car in the driving mode) and puts
// a for-sale sign and a sparkle by each of the others (car k is ParkedCar<k>), and a
// ShutterController on each garage's volume before its door, lifting the garage's shutter
// on a hinge along its top edge while a vehicle stands there. Main thread only.
#pragma once

#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace sky::content {

void BuildCarSale(Scene& scene, const std::vector<GameObject*>& parkedCars);
void BuildGarageShutters(Scene& scene);

}  // namespace sky::content
