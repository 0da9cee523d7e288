// The HUD's health-pack counter and the button that uses a pack: every frame the text
// shows the saved pack count ("healthpack"); the button heals to full and spends a pack,
// or says "Health Is Full", or "No More Health Pack " and "0" two seconds later.
// Main thread only.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace sky {
class Text;
}

namespace sky::game {

class ShowHealth : public Component {
 public:
  static constexpr const char* kPackKey = "healthpack";
  Ref<Text> healthText;  // the counter

  ShowHealth();
  void Update() override;

  void SetPlayreHealth();
  void SetHealthToZero();
};

}  // namespace sky::game
