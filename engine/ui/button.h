// A button: a click (press and release over it) calls its handlers with the button
// object's name, so one handler can serve a whole panel ("btnPause", "btnResume" ...).
// Not interactable: greyed, and clicks call nothing. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/selectable.h"

namespace sky {

class Button : public Selectable {
 public:
  using ClickHandler = std::function<void(const std::string& buttonName)>;

  void AddListener(ClickHandler handler) { onClick_.push_back(std::move(handler)); }
  void RemoveAllListeners() { onClick_.clear(); }
  size_t listenerCount() const { return onClick_.size(); }
  // Calls the handlers as a click would (nothing when not interactable).
  void Press();

  void OnPointerClick(const PointerEventData& e) override;

 private:
  std::vector<ClickHandler> onClick_;
};

}  // namespace sky
