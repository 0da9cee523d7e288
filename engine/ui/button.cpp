#include "engine/ui/button.h"

namespace sky {

void Button::Press() {
  if (!IsInteractable()) return;
  // A copy: a handler may add or remove handlers, or destroy the button.
  const std::vector<ClickHandler> handlers = onClick_;
  const std::string buttonName = name();
  for (const auto& h : handlers)
    if (h) h(buttonName);
}

void Button::OnPointerClick(const PointerEventData&) { Press(); }

}  // namespace sky
