#include "game/vehicles/drive_vehicle.h"

#include "engine/core/log.h"

namespace sky::game {

void DriveVehicle::SwitchCarControl() { log::Debug("DriveVehicle: switch to car control"); }

void DriveVehicle::SwitchHeliControl() { log::Debug("DriveVehicle: switch to flying control"); }

}  // namespace sky::game
