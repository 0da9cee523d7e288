/*
 * Steps a lamp's brightness or sets it to 0, then matches the glass to it through Show().
 */
#include "game/vehicles/car_lamp.h"

#include "engine/math/mathf.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace sky::game {

void CarLamp::MoveTowards(float target) {
  // The qualifier is needed: inside the class, the plain name finds this one-argument method.
  intensity = sky::MoveTowards(intensity, target, kPerStep);
  Show();
}

void CarLamp::SwitchOff() {
  intensity = 0;
  Show();
}

void CarLamp::Show() {
  if (Transform* glass = transform().GetChild(0)) {
    if (glass->gameObject().activeSelf() != lit()) glass->gameObject().SetActive(lit());
  }
}

}  // namespace sky::game
