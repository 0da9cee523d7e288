#include "game/vehicles/control_panel.h"

#include "engine/input/input.h"

namespace sky::game {

void ControlPanel::OnCreate() {
  keyCodes = {SpeedUp, SpeedDown, Forward, Back, Left, Right, TurnLeft, TurnRight};
}

void ControlPanel::FixedUpdate() {
  std::vector<PressedKeyCode> held;
  for (size_t i = 0; i < keyCodes.size(); ++i)
    if (Input::GetKey(keyCodes[i])) held.push_back(static_cast<PressedKeyCode>(i));
  // A copy: a handler may subscribe or go away while the event runs.
  const std::vector<KeyHandler> handlers = KeyPressed;
  for (const KeyHandler& handler : handlers)
    if (handler) handler(held);
  if (Input::GetKey(MusicOffOn)) {
    if (AudioSource* music = MusicSound.get(); music && music->volume() != 1) {
      music->setVolume(1);
      music->Play();
    }
  }
}

}  // namespace sky::game
