// The player's feet in shallow water: while the feet volume is in a volume tagged "water"
// (GlobalConstant::isWalkOnWater) the character motor's steps splash instead of landing
// on dry ground. Sits on the feet's trigger volume. Main thread only.
#pragma once

#include "engine/physics/collider.h"
#include "engine/scene/component.h"

namespace sky::game {

class FootStepController : public Component {
 public:
  // Which step sound a foot plant makes: none while swimming, a splash in shallow water,
  // else a normal step.
  enum class StepSound { None, Water, Normal };
  static StepSound ChooseStep();

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};

}  // namespace sky::game
