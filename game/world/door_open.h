// A cell door that swings open for the player: when an object tagged "Player" enters its
// trigger volume, its clip player plays "door_cell_open". Main thread only.
#pragma once

#include "engine/anim/clip_player.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace sky::game {

class DoorOpen : public Component {
 public:
  static constexpr const char* kOpenClip = "door_cell_open";
  Ref<ClipPlayer> anim;  // the door's clip player

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace sky::game
