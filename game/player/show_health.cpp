/*
 * Turns a saved health pack into full health and keeps a label in step with the saved count. The
 * constructor binds the handlers by name, so scheduled calls and messages can reach them. The pack
 * count lives in the preference store and the health in GlobalConstant, so this component keeps no
 * copy of either.
 */
#include "game/player/show_health.h"

#include <string>

#include "engine/prefs/preference_store.h"
#include "engine/ui/text.h"
#include "game/base/global_constant.h"

namespace sky::game {

namespace {
constexpr float kFullHealth = 100;
constexpr float kNoPackNoticeSeconds = 2;

void SetText(const Ref<Text>& label, const std::string& text) {
  if (Text* t = label.get()) t->text = text;
}
}  // namespace

ShowHealth::ShowHealth() {
  RegisterMethod("SetPlayreHealth", [this] { SetPlayreHealth(); });
  RegisterMethod("SetHealthToZero", [this] { SetHealthToZero(); });
  OnMessage("SetPlayreHealth", std::function<void()>([this] { SetPlayreHealth(); }));
}

void ShowHealth::Update() { SetText(healthText, std::to_string(PreferenceStore::Instance().GetInt(kPackKey, 0))); }

void ShowHealth::SetPlayreHealth() {
  PreferenceStore& prefs = PreferenceStore::Instance();
  const int packs = prefs.GetInt(kPackKey, 0);
  // Tested before the packs, so a press at full health spends nothing.
  if (GlobalConstant::playerHealth >= kFullHealth) {
    SetText(healthText, "Health Is Full");
  } else if (packs <= 0) {
    SetText(healthText, "No More Health Pack ");
    Invoke("SetHealthToZero", kNoPackNoticeSeconds);
  } else {
    // With health 40 and 3 packs, health becomes 100 and 2 packs are saved.
    GlobalConstant::playerHealth = kFullHealth;
    prefs.SetInt(kPackKey, packs - 1);
  }
}

void ShowHealth::SetHealthToZero() {
  SetText(healthText, "0");
  CancelInvoke();
}

}  // namespace sky::game
