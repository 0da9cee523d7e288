/*
 * Builds the flying widgets on a canvas of their own and wires them two ways: button presses call
 * straight into the GameControl hub, while the slider, gauge and panel are handed to the GameUI.
 * The get-out and tutorial objects come from the caller and are moved onto this canvas before
 * being filled. The panel and the fly button start hidden, and other components decide when they
 * appear.
 */
#include "content/scenes/fly_hud.h"

#include "content/data/game_tables.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/widget_factory.h"
#include "game/vehicles/fly_controls.h"

namespace sky::content {

void BuildFlyHud(Scene& scene, GameObject& heliOut, GameObject& tutorial, game::GameControl& control, game::GameUI& hud) {
  const game::AirTable air = LoadAirTable();
  Canvas& canvas = ui::CreateCanvas(scene, "FlyControls", 6);
  // The button callbacks copy this plain pointer, so the hub must live as long as the buttons do.
  game::GameControl* hub = &control;
  // On the canvas rather than the panel, so hiding the panel does not switch the keys off.
  canvas.gameObject().AddComponent<game::FlyKeys>();

  GameObject& panel = ui::CreateWidget(canvas.gameObject(), "flyControl").gameObject();
  ui::RectOf(panel).Stretch();
  // The range comes from the air table and the handle starts at its lowest value, so no climb is
  // asked for before the player moves it.
  Slider& slider = ui::CreateSlider(panel, "flyUpSlider", air.sliderMin, air.sliderMax, air.sliderMin);
  slider.direction = SliderDirection::BottomToTop;
  ui::RectOf(slider.gameObject()).Anchor({1, 0.5f}, {-40, 40}, {36, 360});
  Text& label = ui::CreateText(panel, "FlyHeightLabel", "HEIGHT", 18);
  ui::RectOf(label.gameObject()).Anchor({1, 0.5f}, {-40, -160}, {100, 30});
  Image& gaugeBack = ui::CreateImage(panel, "heliboostBack", Colour{0.1f, 0.1f, 0.12f, 0.7f});
  ui::RectOf(gaugeBack.gameObject()).Anchor({1, 0}, {-150, 330}, {200, 22});
  Image& gauge = ui::CreateImage(panel, "heliboostImag", Colour{1.0f, 0.55f, 0.1f, 1});
  gauge.type = ImageType::Filled;
  gauge.fillMethod = FillMethod::Horizontal;
  ui::RectOf(gauge.gameObject()).Anchor({1, 0}, {-150, 330}, {196, 18});
  Button& boost = ui::CreateButton(panel, "BoostHeli", "BOOST");
  ui::RectOf(boost.gameObject()).Anchor({1, 0}, {-110, 250}, {140, 90});
  // The button gets no click callback; this component handles it, since a boost lasts while the
  // button is held.
  boost.gameObject().AddComponent<game::HeliBoostButton>();
  panel.SetActive(false);

  Button& fly = ui::CreateButton(canvas.gameObject(), "CarFlyBtn", "FLY", [hub](const std::string&) { hub->CarFlyBtn(); });
  ui::RectOf(fly.gameObject()).Anchor({1, 1}, {-540, -60}, {130, 80});
  fly.gameObject().SetActive(false);
  // It sits on the canvas because a component on the hidden button would be inactive along with it
  // and could not bring it back.
  canvas.gameObject().AddComponent<game::FlyButtonShower>().flyButton = &fly.gameObject();

  // Only the parent changes: the hub's pointer to this object stays valid, and its visibility no
  // longer depends on the canvas it came from.
  heliOut.transform().SetParent(&canvas.transform(), false);
  Button& out = ui::CreateButton(heliOut, "heliOutBtn", "GET OUT", [hub](const std::string&) { hub->GetOutVehicle(); });
  ui::RectOf(out.gameObject()).Anchor({1, 1}, {-330, -60}, {150, 80});

  // The flying tutorial freezes the play until one of its buttons.
  tutorial.transform().SetParent(&canvas.transform(), false);
  ui::RectOf(tutorial).Stretch();
  Image& shade = ui::CreateImage(tutorial, "TutorialShade", Colour{0, 0, 0, 0.6f});
  ui::RectOf(shade.gameObject()).Stretch();
  Text& how = ui::CreateText(tutorial, "TutorialText",
                             "FLYING: the slider sets the height, drag to turn, BOOST for a burst, FLY again to drive", 26);
  ui::RectOf(how.gameObject()).Anchor({0.5f, 0.5f}, {0, 60}, {1100, 80});
  Button& skip = ui::CreateButton(tutorial, "Skip", "SKIP", [hub](const std::string&) { hub->Skip(); });
  ui::RectOf(skip.gameObject()).Anchor({0.5f, 0.5f}, {-120, -60}, {200, 80});
  Button& never = ui::CreateButton(tutorial, "DontSeeAgain", "DON'T SHOW AGAIN",
                                   [hub](const std::string&) { hub->DontSeeAgain(); });
  ui::RectOf(never.gameObject()).Anchor({0.5f, 0.5f}, {140, -60}, {300, 80});

  // The HUD gets the inner gauge, not its backing, as that is the image whose fill can change.
  hud.panels.flyControl = &panel;
  hud.panels.flyUpSlider = &slider;
  hud.panels.heliboostImag = &gauge;
}

}  // namespace sky::content
