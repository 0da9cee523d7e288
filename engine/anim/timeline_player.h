// The timeline player: a sequence of a set length (an intro, a cut-scene) that plays,
// pauses and reports its end. Other components read its time to drive what it shows; the
// end calls the handler set on it once. Advances with game time in the per-frame stage.
// Main thread only.
#pragma once

#include <functional>

#include "engine/scene/component.h"

namespace sky {

class TimelinePlayer : public Component {
 public:
  float duration = 0;             // seconds; 0 ends at once
  bool playOnAwake = true;        // plays from its start when the object starts
  std::function<void()> onEnd;    // called once when the time reaches the duration

  void Play();   // from where it stands (from 0 after it ended)
  void Pause();
  void Stop();   // back to 0, not playing
  bool isPlaying() const { return playing_; }
  float time() const { return time_; }
  void setTime(float seconds);

  void Start() override;
  void Update() override;

 private:
  void Advance(float dt);
  float time_ = 0;
  bool playing_ = false;
  bool ended_ = false;
};

}  // namespace sky
