// A shooting target that explodes when its hit points run out: once its StatusInGame
// reads 0 or below it leaves its explosion, is destroyed and counts one kill
// (GlobalConstant::totalKill), however long its hit points stay at 0. Main thread only.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/template.h"

namespace sky::game {

class StatusInGame;

class BulletHitterController : public Component {
 public:
  Ref<StatusInGame> statusInGame;        // the target's hit points (its own when left empty)
  const Template* explosion = nullptr;   // left where it explodes

  void Start() override;
  void Update() override;

  bool exploded() const { return isRun; }

 private:
  bool isRun = false;  // already exploded
};

}  // namespace sky::game
