/*
 * Builds the fight widgets on one canvas and hands them to the components that use them.
 * CombatReadout on the root gets the ammunition and health texts, while ShowHealth sits on the
 * pack button with the count text and answers its presses.
 */
#include "content/scenes/combat_hud.h"

#include <string>

#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/widget_factory.h"
#include "game/player/combat_readout.h"
#include "game/player/show_health.h"

namespace sky::content {

namespace {
constexpr float kFont = 26;
}  // namespace

void BuildCombatHud(Scene& scene) {
  Canvas& canvas = ui::CreateCanvas(scene, "CombatHud", 5);
  GameObject& root = canvas.gameObject();
  auto& readout = root.AddComponent<game::CombatReadout>();

  Text& ammo = ui::CreateText(root, "AmmoText", "", kFont, TextAnchor::MiddleRight);
  ui::RectOf(ammo.gameObject()).Anchor({1, 0}, {-24, 24}, {300, 40});
  readout.ammoText = &ammo;
  // Top right, clear of the touch controls and of the view down the street.
  Text& health = ui::CreateText(root, "HealthText", "", kFont, TextAnchor::MiddleRight);
  ui::RectOf(health.gameObject()).Anchor({1, 1}, {-24, -24}, {300, 40});
  readout.healthText = &health;

  Button& pack = ui::CreateButton(root, "healthPackBtn", "+HP");
  ui::RectOf(pack.gameObject()).Anchor({1, 1}, {-24, -72}, {90, 44});
  auto& packs = pack.gameObject().AddComponent<game::ShowHealth>();
  Text& count = ui::CreateText(root, "HealthPackText", "0", kFont, TextAnchor::MiddleRight);
  // 24 of margin, 90 of button and a gap of 10 make 124, so the count ends just left of the
  // button.
  ui::RectOf(count.gameObject()).Anchor({1, 1}, {-124, -72}, {260, 44});
  packs.healthText = &count;
  // The listener keeps a Ref and looks it up on each press, so a press does nothing once the
  // component is gone.
  Ref<game::ShowHealth> handler(&packs);
  pack.AddListener([handler](const std::string&) {
    if (game::ShowHealth* h = handler.get()) h->SetPlayreHealth();
  });
}

}  // namespace sky::content
