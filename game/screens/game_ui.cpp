/*
 * Loads the stored ammunition and starts the gameplay music at the start of play, then each frame
 * copies the boost reserve onto its gauge and the fly slider into GlobalConstant; widgets left
 * empty are skipped.
 */
#include "game/screens/game_ui.h"

#include "engine/scene/scene.h"
#include "game/base/data.h"
#include "game/base/global_constant.h"
#include "game/core/sound_manger.h"

namespace sky::game {

void GameUI::Start() {
  // The guns' ammunition of the last play (the rest of the HUD's start comes with the HUD).
  GlobalConstant::ammoCount = Data::Instance().getAmmo();
  GlobalConstant::luncerAmo = Data::Instance().getLuncherAmmo();
  GlobalConstant::heliShiftValueUI = 1;
  if (const Slider* fly = panels.flyUpSlider.get()) GlobalConstant::flySliderValue = fly->value();
  if (auto* sound = scene().FindObjectOfType<SoundManger>()) sound->GamePlay();
}

void GameUI::Update() {
  if (Image* fill = panels.heliboostImag.get()) fill->fillAmount = GlobalConstant::heliShiftValueUI;
  if (const Slider* fly = panels.flyUpSlider.get()) GlobalConstant::flySliderValue = fly->value();
}

void GameUI::ShowFlyControl(bool shown) {
  if (GameObject* panel = panels.flyControl.get(); panel && panel->activeSelf() != shown) panel->SetActive(shown);
}

void GameUI::SetFlySlider(float value) {
  if (Slider* fly = panels.flyUpSlider.get()) {
    fly->setValue(value);
    // Read back from the slider, which may have limited the value and which Update copies from
    // again anyway.
    GlobalConstant::flySliderValue = fly->value();
  } else {
    GlobalConstant::flySliderValue = value;
  }
}

void GameUI::FlySliderToMinimum() {
  // Without a slider there is no minimum to read, so the wanted height stays as it was.
  if (Slider* fly = panels.flyUpSlider.get()) SetFlySlider(fly->minValue());
}

}  // namespace sky::game
