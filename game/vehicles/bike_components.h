// A motorbike's own parts and its rider: the handle point and seat the player's get-in
// machine uses, the camera setting while the player rides, and the AI rider model. Every
// frame it keeps the rider on the seat while the AI rides, throws the rider off as a
// ragdoll (with a scream) when the player takes the bike, lets the rider fall dead when the
// bike is destroyed, and lets the player fall as a ragdoll once when the play ends while
// the player rides this bike. Sits on the bike's root. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "game/base/status_in_game.h"

namespace sky::game {

class AIVehicle;

class BikeComponents : public Component {
 public:
  struct CameraViewSetting {
    std::vector<Ref<GameObject>> cameraViews;  // alternative camera placements
    float distance = 5;                        // m behind the bike
    float height = 1;                          // m of the look point over the bike's origin
    float Angle = 20;                          // degrees, not used by the camera
  };

  // Where a thrown rider lands from the seat, in world metres.
  static constexpr Vec3 kThrowOffset{1.2f, 1.0f, 0};
  // A thrown or dead rider lies this long before it goes.
  static constexpr float kRiderLinger = 10.0f;  // s

  std::string className;          // the bike class (bikes.json) it was built as
  Ref<GameObject> handleTrigger;  // where the player stands to get on and is put down
  Ref<GameObject> sitPoint;       // the seat
  Ref<GameObject> driver;         // the AI rider model (cleared once thrown off)
  std::vector<AudioClipPtr> deathSoundClips;  // one is screamed by a thrown rider
  Ref<StatusInGame> status;       // the bike's hit points, found at start
  bool driving = true;            // the AI rider rides; the player's get-on clears it
  CameraViewSetting cameraViewSetting;
  Ref<AIVehicle> aiVechicle;      // the bike's, found at start
  bool isRiderKill = false;       // the rider has been killed

  void Start() override;
  void Update() override;

  // The rider dies with the bike: a silent ragdoll, gone after kRiderLinger.
  void deadRider();

  // Every body under `who` dynamic, every solid shape on and its animation stopped: a
  // person falls as a ragdoll.
  static void FallAsRagdoll(GameObject& who);

 private:
  void ThrowRider();
  void PlayerFalls();
  void ReleaseDriver();
  void KeepPlayerOffWreck();
  bool playerFell_ = false;  // the player's ragdoll is done (once per play)
};

}  // namespace sky::game
