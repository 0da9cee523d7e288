#include "app/keyboard_pause.h"

#include "engine/input/input.h"
#include "engine/time/time.h"
#include "game/base/global_constant.h"

namespace sky::app {

using game::GlobalConstant;

void KeyboardPause::AfterFrame() {
  // Something else resumed the play (a panel's button, a scene start): not ours any more.
  if (paused_ && !GlobalConstant::isPause) paused_ = false;
  if (!Input::GetKeyDown(KeyCode::Escape)) return;
  if (paused_)
    Resume();
  else if (!GlobalConstant::isPause)
    Pause();
}

void KeyboardPause::Forget() {
  if (paused_) Resume();
}

void KeyboardPause::Pause() {
  Time::setTimeScale(0);
  GlobalConstant::isPause = true;
  paused_ = true;
}

void KeyboardPause::Resume() {
  Time::setTimeScale(1);
  GlobalConstant::isPause = false;
  paused_ = false;
}

}  // namespace sky::app
