// The report's "ui": what the screen widgets show, every running canvas in draw order.
//   panels   names of the shown objects that are neither a button nor a text (canvases,
//            panels, images), outside buttons
//   buttons  names of the shown buttons (Button, and the on-screen controls' TouchButton)
//   texts    name -> text of every shown Text outside a button (a button's label is part
//            of its button); when two share a name, the first drawn is reported
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "app/state_sections.h"
#include "engine/touch/touch_controls.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/widget_tree.h"

namespace sky::app {

void WriteUiState(nlohmann::json& state, const StateSources&) {
  nlohmann::json panels = nlohmann::json::array(), buttons = nlohmann::json::array(), texts = nlohmann::json::object();
  // Buttons and everything below them; parents are visited before their children.
  std::unordered_set<const GameObject*> inButton;
  ForEachWidget([&](GameObject& object, const WidgetGeometry&, Canvas&) {
    const Transform* parent = object.transform().parent();
    if (parent && inButton.count(&parent->gameObject())) {
      inButton.insert(&object);
      return;
    }
    if (object.GetComponent<Button>() || object.GetComponent<TouchButton>()) {
      inButton.insert(&object);
      buttons.push_back(object.name());
      return;
    }
    if (const Text* text = object.GetComponent<Text>()) {
      if (text->isActiveAndEnabled() && !texts.contains(object.name())) texts[object.name()] = text->text;
      return;
    }
    panels.push_back(object.name());
  });
  state["ui"] = {{"panels", std::move(panels)}, {"buttons", std::move(buttons)}, {"texts", std::move(texts)}};
}

}  // namespace sky::app
