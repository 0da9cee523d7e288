/*
 * Runs the input step of a frame: live sources feed Input first, then the script events that are
 * due, and BeginFrame comes last so that both count in this frame. The script plays on unscaled
 * time and stops for good at its first failed click.
 */
#include "engine/input/input_system.h"

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/time/time.h"

namespace sky {

void InputSystem::OnInput() {
  for (auto& source : sources_) source();
  PlayScript();
  Input::BeginFrame(Time::unscaledDeltaTime());
}

void InputSystem::PlayScript() {
  if (!script_ || !scriptError_.empty()) return;
  const double now = Time::unscaledTime();
  // Plays all events due by now, each once. The error is tested again every round because Apply
  // can set it, and the tiny margin absorbs rounding in the times.
  while (scriptError_.empty() && next_ < script_->events.size() && script_->events[next_].time <= now + 1e-9)
    Apply(script_->events[next_++]);
}

void InputSystem::Apply(const InputEvent& e) {
  switch (e.kind) {
    case InputEvent::Kind::KeyDown: Input::SetKey(e.key, true); break;
    case InputEvent::Kind::KeyUp: Input::SetKey(e.key, false); break;
    case InputEvent::Kind::ButtonDown: Input::SetButton(e.name, true); break;
    case InputEvent::Kind::ButtonUp: Input::SetButton(e.name, false); break;
    case InputEvent::Kind::Axis:
      // Zero lets go of the axis; SetAxis with 0 would keep the keyboard shut out.
      if (e.x == 0)
        Input::ClearAxisOverride(e.name);
      else
        Input::SetAxis(e.name, e.x);
      break;
    case InputEvent::Kind::Mouse: Input::AddMouseDelta({e.x, e.y}); break;
    case InputEvent::Kind::Click:
      // A click fails when no handler is set or the handler returns false.
      if (!click_ || !click_(e.name)) {
        scriptError_ = "input script line " + std::to_string(e.line) + ": no screen widget named \"" + e.name +
                       "\" to click (none is shown and enabled by that name now)";
        log::Error(scriptError_);
      }
      break;
  }
}

}  // namespace sky
