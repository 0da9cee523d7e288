// The car's gearbox and engine: gear changes (by hand or automatic), reverse, the engine
// speed the driven wheels feed back and the torque it puts on them.
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/time/time.h"
#include "game/vehicles/gear_shift.h"
#include "game/vehicles/vehicle_control.h"

namespace sky::game {

namespace {

constexpr float kRevLimit = 5500;        // engine RPM where the limiter cuts in
constexpr float kRevLimitDrop = 5200;    // RPM it drops to
constexpr float kLimitBrake = 2000;      // N m on a driven wheel at the speed limit

}  // namespace

void VehicleControl::ShiftUp() {
  const float now = static_cast<float>(Time::timeSinceLevelLoad());
  if (ShiftGearUp({currentGear, NeutralGear, shiftDelay}, static_cast<int>(carSetting.gears.size()),
                  carSetting.automaticGear, now))
    shiftTime = 1.5f;
}

void VehicleControl::ShiftDown() {
  const float now = static_cast<float>(Time::timeSinceLevelLoad());
  if (ShiftGearDown({currentGear, NeutralGear, shiftDelay}, carSetting.automaticGear, now)) shiftTime = 2;
}

void VehicleControl::AutomaticGearbox() {
  if (currentGear == 1 && accel < 0) {
    if (speed < 5) ShiftDown();
  } else if (currentGear == 0 && accel > 0) {
    if (speed < 5) ShiftUp();
  } else if (motorRPM > carSetting.shiftUpRPM && accel > 0 && speed > 10 && !brake) {
    ShiftUp();
  } else if (motorRPM < carSetting.shiftDownRPM && currentGear >= 2) {
    ShiftDown();
  }
}

void VehicleControl::Reverse() {
  if (speed < 1) Backward = true;
  if (currentGear != 0 || !Backward || carSetting.gears.empty()) return;
  if (speed >= -10 * carSetting.gears[0]) {
    Backward = false;
  } else {
    accel = -accel;  // pulling back drives backwards through the negative reverse ratio
  }
}

void VehicleControl::EngineSpeed(float rpmSum, int driven) {
  const float average = driven > 0 ? rpmSum / static_cast<float>(driven) : 0;
  motorRPM = motorRPM * 0.95f + std::fabs(average * gearRatio()) * 0.05f;
  if (motorRPM > kRevLimit) motorRPM = kRevLimitDrop;
}

float VehicleControl::Efficiency() const {
  if (efficiencyTable.empty() || efficiencyTableStep <= 0) return 1;
  const int last = static_cast<int>(efficiencyTable.size()) - 1;
  const int band = Clamp(static_cast<int>(motorRPM / efficiencyTableStep), 0, last);
  return efficiencyTable[static_cast<size_t>(band)];
}

void VehicleControl::DriveTorque(WheelComponent& w, float previousTorque) {
  WheelCollider& physics = *w.wheelPhysics;
  if (std::fabs(wantedRPM) < std::fabs(physics.rpm()) || brake || accel == 0 || NeutralGear) {
    physics.motorTorque = 0;
    return;
  }
  const float limit = currentGear >= 1 ? carSetting.LimitForwardSpeed : carSetting.LimitBackwardSpeed;
  if (speed >= limit) {
    physics.motorTorque = 0;
    physics.brakeTorque = kLimitBrake;
    return;
  }
  physics.motorTorque = gearRatio() * curTorque * Efficiency() + 0.9f * previousTorque;
}

}  // namespace sky::game
