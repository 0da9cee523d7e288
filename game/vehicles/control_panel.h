// The helicopter's keyboard reader: every physics step it lists the helicopter keys held
// (climb, descend, forward, back, left, right, turn left, turn right) and hands the list to
// its subscribers, the helicopter controller first of all; an empty list lets the controls
// drift back to neutral. M turns the music source up. Main thread only.
#pragma once

#include <functional>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/input/key_code.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace sky::game {

enum class PressedKeyCode : int {
  SpeedUpPressed = 0,
  SpeedDownPressed = 1,
  ForwardPressed = 2,
  BackPressed = 3,
  LeftPressed = 4,
  RightPressed = 5,
  TurnLeftPressed = 6,
  TurnRightPressed = 7,
};

class ControlPanel : public Component {
 public:
  using KeyHandler = std::function<void(const std::vector<PressedKeyCode>& keys)>;

  Ref<AudioSource> MusicSound;
  KeyCode SpeedUp = KeyCode::Space;
  KeyCode SpeedDown = KeyCode::C;
  KeyCode Forward = KeyCode::W;
  KeyCode Back = KeyCode::S;
  KeyCode Left = KeyCode::A;
  KeyCode Right = KeyCode::D;
  KeyCode TurnLeft = KeyCode::Q;
  KeyCode TurnRight = KeyCode::E;
  KeyCode MusicOffOn = KeyCode::M;
  std::vector<KeyCode> keyCodes;  // index = PressedKeyCode value
  std::vector<KeyHandler> KeyPressed;  // the subscribers of the pressed-keys event

  void OnCreate() override;
  void FixedUpdate() override;
};

}  // namespace sky::game
