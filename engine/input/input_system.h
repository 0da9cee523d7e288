// The input stage of the frame: lets every input source (window events, touch controls,
// an input script) feed the Input state, then latches this frame's edges and axes.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_script.h"
#include "engine/scene/scene_system.h"

namespace sky {

class InputSystem : public SceneSystem {
 public:
  // Presses and releases the screen widget of that name; false when there is none.
  using ClickHandler = std::function<bool(std::string_view widgetName)>;

  // Sources run in the order added, before the edges are latched.
  void AddSource(std::function<void()> source) { sources_.push_back(std::move(source)); }
  void SetScript(InputScript script) {
    script_ = std::move(script);
    next_ = 0;
    scriptError_.clear();
  }
  void SetClickHandler(ClickHandler handler) { click_ = std::move(handler); }
  // Events of the script not yet played.
  size_t pendingScriptEvents() const { return script_ ? script_->events.size() - next_ : 0; }
  // Why the script stopped, empty while it plays on. A `click` is checked when it comes
  // due (a scene load may make its widget first): clicking a widget that is not there,
  // hidden or disabled then stops the script, with this message logged as an error.
  const std::string& scriptError() const { return scriptError_; }

  void OnInput() override;

 private:
  void PlayScript();
  void Apply(const InputEvent& e);

  std::vector<std::function<void()>> sources_;
  std::optional<InputScript> script_;
  size_t next_ = 0;
  std::string scriptError_;
  ClickHandler click_;
};

}  // namespace sky
