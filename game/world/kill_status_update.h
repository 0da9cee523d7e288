// A person's place in the mission's kill tally: the first frame its hit points are at 0 or
// below, the death is handled once. Mission n counts police officers (missions 1, 2 and 5)
// or civilians and police (3, 4 and 6..9) up to the mission's kill target
// (GlobalConstant::totalKill, the tally; missions 3 and 4 only deaths by a car, through
// GlobalConstant::hitWithCar), and a counted death hides the person's target arrow. The
// mission number is the saved "mission". Main thread only.
#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

namespace sky::game {

class StatusInGame;

class KillStatusUpdate : public Component {
 public:
  Ref<StatusInGame> status;   // the person's hit points (its own when empty)
  bool isRun = false;         // the death has been handled
  Ref<GameObject> arrowObj;   // the kill-target arrow, hidden by a counted death
  bool civilin = false;       // counts as a civilian
  bool policeman = false;     // counts as a police officer
  bool male = false, girl = false, police = false, huntman = false, queengaurd = false;  // achievement kinds
  // The kill target of each mission number (the missions manager's table).
  std::vector<int> MissionEnemy;

  void Start() override;
  void Update() override;
};

}  // namespace sky::game
