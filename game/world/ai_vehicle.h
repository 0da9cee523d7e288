// The traffic record on every car and bike: who drives it (its vehicle status), the
// driving inputs the AI hands the drive controller, and the speed and gauge data the drive
// controller hands back for the HUD. For now it only holds these; steering along the
// waypoints, the obstacle rays, honking and the vehicle's damage and explosion come with
// the traffic work. Main thread only.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace sky::game {

enum class VehicleStatus : int { EmptyOff = 0, EmptyOn = 1, AI = 2, Player = 3 };

class AIVehicle : public Component {
 public:
  VehicleStatus vehicleStatus = VehicleStatus::Player;  // who drives

  // --- AI outputs, read by the drive controller while the status is AI ---
  float AIAccel = 0;     // throttle, -1..1
  float AISteer = 0;     // steering, -1..1
  bool AIBrake = false;  // hand brake
  bool AIActive = true;  // the AI drives (kept in line by the drive controller)

  bool isBike = false;   // the vehicle is a motorbike

  // --- written by the drive controller ---
  float vehicleSpeed = 0;        // display speed (body m/s x 2.7)
  Ref<AudioSource> horn;         // the car's horn, handed over at its creation
  // Gauge data for the HUD while the player drives.
  bool automaticGear = true;
  bool neutralGear = false;
  int currentGear = 0;           // 0 reverse, 1.. forward
  float motorRPM = 0;            // engine revolutions per minute
  float powerShift = 100;        // boost reserve, 0..100
};

}  // namespace sky::game
