// The simple clip player: keyframed local placements (position, rotation, scale) played on
// the object that carries it, like a door swinging open or a sign bobbing. It holds named
// clips and a default one; Play starts a clip from its current time, `setTime` jumps
// within it. Clips advance with game time in the per-frame stage. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/quat.h"
#include "engine/math/vec.h"
#include "engine/scene/component.h"

namespace sky {

struct PlacementKey {
  float time = 0;       // seconds from the clip's start
  Vec3 position;        // local position, metres
  Vec3 euler;           // local rotation, degrees (pitch, yaw, roll)
  Vec3 scale{1, 1, 1};  // local scale
};

struct AnimationClip {
  std::string name;
  bool loop = false;
  std::vector<PlacementKey> keys;  // in time order; the clip lasts until the last key

  float length() const { return keys.empty() ? 0.0f : keys.back().time; }
  // The placement at time t (held at the ends; keys interpolate linearly, rotations by slerp).
  PlacementKey Sample(float t) const;
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

class ClipPlayer : public Component {
 public:
  AnimationClipPtr clip;                // the default clip
  std::vector<AnimationClipPtr> clips;  // others, by name
  bool playAutomatically = false;       // play the default clip when the object starts

  // Plays the default clip from its current time.
  void Play();
  // Plays the named clip from its start; false (with a warning) when it has no such clip.
  bool Play(const std::string& name);
  void Stop();
  bool isPlaying() const { return playing_ != nullptr; }
  // Time within the clip playing (or the default clip when none plays), seconds.
  float time() const { return time_; }
  // Jumps to that time and shows the placement there.
  void setTime(float seconds);

  void Start() override;
  void Update() override;

 private:
  void Apply();

  AnimationClipPtr playing_;
  float time_ = 0;
};

}  // namespace sky
