// The horn button of the car controls: pressing it sounds the horn and squeezes the
// button, releasing it stops the horn a moment later and lets the button spring back.
// In the keyboard scheme H does the same (press and release). Main thread only.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/pointer_events.h"

namespace sky::game {

class VehicleHorn : public Component, public IPointerHandler {
 public:
  Ref<AudioSource> hornSound;       // the horn
  float minHornDuration = 0.05f;    // s the horn keeps sounding after release
  bool routineRunning = false;      // the delayed stop is pending
  Vec2 hornAnimationScale{0.9f, 0.9f};  // x and y scale of the pressed button
  float animationSpeed = 10;        // 1/s of the scale animation
  Vec3 initialHornScale{1, 1, 1};   // the button's local scale at start

  void Start() override;
  void Update() override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;

  void StartHorn();
  void StopHorn();
  void PlayHornAnimation();
  void StopHornAnimation();
  bool sounding() const;

 private:
  Routine CheckIfSoundFinished();
  Routine StopHornDelayed();
  Routine AnimateHorn(Vec3 target);

  RoutineId animateHornRoutine = 0;  // the scale animation running, 0 for none
};

}  // namespace sky::game
