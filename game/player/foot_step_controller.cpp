/*
 * Tracks contact with water volumes in a shared flag and combines it with the swimming flag to
 * choose a step sound.
 */
#include "game/player/foot_step_controller.h"

#include "engine/scene/game_object.h"
#include "game/base/global_constant.h"

namespace sky::game {

FootStepController::StepSound FootStepController::ChooseStep() {
  // Swimming is tested first, so a swimmer still inside a water volume makes no step sound.
  if (GlobalConstant::isSwmming) return StepSound::None;
  return GlobalConstant::isWalkOnWater ? StepSound::Water : StepSound::Normal;
}

void FootStepController::Start() { GlobalConstant::isWalkOnWater = false; }

void FootStepController::OnTriggerEnter(Collider& other) {
  if (other.gameObject().CompareTag("water")) GlobalConstant::isWalkOnWater = true;
}

void FootStepController::OnTriggerExit(Collider& other) {
  if (other.gameObject().CompareTag("water")) GlobalConstant::isWalkOnWater = false;
}

}  // namespace sky::game
