// The people of one street area and the two alarms they answer: every 0.2 s, on player
// gunfire (GlobalConstant::runOnFire) and then on the police alarm (policeManActive, a
// player-driven car ran into someone), every enabled character on the list reacts once
// through RunOnFire and leaves the list; the alarm is then cleared. A list with nobody
// on it leaves the alarms to other areas. The spawner adds the people it makes to the
// area they appear in. Main thread only.
#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace sky::game {

class AICharacterControl;

class NearObjectController : public Component {
 public:
  static constexpr float kCheckPeriod = 0.2f;  // s between alarm checks

  std::vector<Ref<AICharacterControl>> nearObjects;  // the characters of this area
  float radius = 60;  // m round the area's centre the spawner adds people within

  void IsFire();
  void PoliceManFire();

  void OnEnable() override;

 private:
  Routine Check();
  void ReactAll();
};

}  // namespace sky::game
