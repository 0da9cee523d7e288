// Escape pauses the play and, pressed again, resumes it, as the HUD's pause and resume
// buttons do: game time stands still (time scale 0) and GlobalConstant::isPause tells the
// camera, the crosshair and the guns that something covers the play (which also hands the
// mouse pointer back). Escape only undoes its own pause: while a store or another panel
// has paused the game, Escape leaves the resume to that panel.
//
// When the HUD's pause panel exists, Pause() and Resume() are where it is shown and
// hidden. Main thread only.
#pragma once

namespace sky::app {

class KeyboardPause {
 public:
  // After a frame: toggles when Escape went down in it.
  void AfterFrame();
  // A scene was loaded: a pause of ours ends with the play it covered.
  void Forget();
  bool paused() const { return paused_; }

 private:
  void Pause();
  void Resume();
  bool paused_ = false;
};

}  // namespace sky::app
