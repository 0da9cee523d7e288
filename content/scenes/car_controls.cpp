/*
 * Lays out the touch buttons for driving. Here only get-in and get-out call the control hub;
 * pedals, steering, hand brake and boost each carry a CarPedal with its kind, and the horn a
 * VehicleHorn with its own sound source. The driving buttons share one panel, while the get-in
 * button sits under a separate holder.
 */
#include "content/scenes/car_controls.h"

#include <string>

#include "content/scenes/game_sounds.h"
#include "content/sounds/sound_bank.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widget_factory.h"
#include "game/vehicles/car_pedal.h"
#include "game/vehicles/vehicle_horn.h"

namespace sky::content {

namespace {

constexpr float kButton = 120;  // canvas units across a pedal or steering button

GameObject& Held(GameObject& panel, const std::string& name, const std::string& label, game::CarPedalKind kind,
                 Vec2 anchor, Vec2 at) {
  Button& button = ui::CreateButton(panel, name, label);
  ui::RectOf(button.gameObject()).Anchor(anchor, at, {kButton, kButton});
  button.gameObject().AddComponent<game::CarPedal>().kind = kind;
  return button.gameObject();
}

}  // namespace

void BuildCarControls(Scene& scene, GameObject& getInVehicle, game::GameControl& control) {
  Canvas& canvas = ui::CreateCanvas(scene, "CarControls", 5);
  game::GameControl* hub = &control;
  // The shower shows and hides its first child: the driving panel.
  canvas.gameObject().AddComponent<game::CarControlsShower>();
  // Must be created before getInVehicle is moved onto the canvas, or the shower would find the
  // holder as first child instead of the panel.
  GameObject& panel = ui::CreateWidget(canvas.gameObject(), "vehicleControl").gameObject();
  // The get-in button shows with its holder, near a car's door.
  getInVehicle.transform().SetParent(&canvas.transform(), false);
  // The callback keeps a plain pointer to the control hub, which therefore has to outlive the
  // button.
  Button& getIn = ui::CreateButton(getInVehicle, "GetInVehicle", "GET IN", [hub](const std::string&) { hub->GetInVehicle(); });
  ui::RectOf(getIn.gameObject()).Anchor({1, 0.5f}, {-90, 0}, {150, 80});
  ui::RectOf(panel).Stretch();
  using K = game::CarPedalKind;
  // Centres 140 units apart leave 20 between buttons 120 wide. Offsets count from the anchor
  // corner, so those on the right are negative in x.
  Held(panel, "SteerLeft", "<", K::SteerLeft, {0, 0}, {90, 90});
  Held(panel, "SteerRight", ">", K::SteerRight, {0, 0}, {230, 90});
  Held(panel, "Accelerate", "GAS", K::Accelerate, {1, 0}, {-90, 90});
  Held(panel, "Reverse", "BRAKE", K::Reverse, {1, 0}, {-230, 90});
  Held(panel, "HandBrake", "HAND", K::HandBrake, {1, 0}, {-90, 230});
  Held(panel, "Boost", "BOOST", K::Boost, {1, 0}, {-230, 230});
  Button& out = ui::CreateButton(panel, "GetOutVehicle", "GET OUT", [hub](const std::string&) { hub->GetOutVehicle(); });
  ui::RectOf(out.gameObject()).Anchor({1, 1}, {-90, -60}, {150, 80});
  Button& horn = ui::CreateButton(panel, "Horn", "HORN");
  ui::RectOf(horn.gameObject()).Anchor({0, 0}, {160, 230}, {110, 80});
  auto& hornSound = horn.gameObject().AddComponent<AudioSource>();
  hornSound.setClip(GameSounds().Get("horn"));
  horn.gameObject().AddComponent<game::VehicleHorn>().hornSound = &hornSound;
  // The panel starts hidden, after its buttons are made.
  panel.SetActive(false);
}

}  // namespace sky::content
