// The NPC driver at the wheel of a traffic car: a seated figure on the car's seat with a
// kinematic body and a switched-off shape, a voice and the screams it gives when the
// player pulls it out (CarComponents drops it beside the door, where it falls, and removes
// it 10 s later). Main thread only.
#pragma once

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace sky::content {

// Seats a driver in `car` (a root built by BuildCar) and hands it to the car's bundle and
// traffic record.
GameObject& SeatNpcDriver(Scene& scene, GameObject& car);

}  // namespace sky::content
