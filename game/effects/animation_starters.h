// Start an object's simple animation when it starts: part-way through (so a row of
// identical props doesn't move in step), or from the beginning. Main thread only.
#pragma once

#include "engine/anim/clip_player.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace sky::game {

// Sets the default clip's time to `delay` seconds at start.
class AnimationDelay : public Component {
 public:
  float delay = 30;  // seconds into the clip

  void Start() override;
};

// Plays the object's default clip at start.
class AnimationPlay : public Component {
 public:
  Ref<ClipPlayer> anim;  // the object's clip player, taken at start

  void Start() override;
};

}  // namespace sky::game
