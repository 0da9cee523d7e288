// The report's "player": where the spawned player stands and how it fares (null before a
// player is spawned).
//   position, heading   world metres; degrees about the vertical axis
//   grounded            the character motor stood on the ground at its last step
//   health, stamina     GlobalConstant.playerHealth and .playerStamina (0..100)
//   vehicle             what the player rides: while GlobalConstant.isOnVehicle, inCar or
//                       isOnBike is set, the name of the topmost object the player is
//                       attached under (the vehicle's root); null on foot
//   swimming            GlobalConstant.isSwmming
//   gun                 the current gun index (GlobalConstant.CurrrentGun)
//   ammo                rounds left in the current gun's clip (null without a launcher)
//   missiles            rockets left to fire (GlobalConstant.luncerAmo)
//   reloading           the current gun is reloading
#include <nlohmann/json.hpp>

#include "app/state_sections.h"
#include "engine/motor/third_person_character.h"
#include "engine/scene/game_object.h"
#include "game/core/game_controller.h"
#include "game/base/global_constant.h"
#include "game/player/weapon_controller.h"
#include "game/player/weapon_launcher.h"

namespace sky::app {

namespace {

using game::GlobalConstant;

nlohmann::json VehicleName(const GameObject& player) {
  if (!GlobalConstant::isOnVehicle && !GlobalConstant::inCar && !GlobalConstant::isOnBike) return nullptr;
  const Transform* top = player.transform().parent();
  if (!top) return nullptr;
  while (top->parent()) top = top->parent();
  return top->gameObject().name();
}

}  // namespace

void WritePlayerState(nlohmann::json& state, const StateSources&) {
  const GameObject* player = game::GameController::Instance ? game::GameController::Instance->plyr.get() : nullptr;
  if (!player) {
    state["player"] = nullptr;
    return;
  }
  const Vec3 p = player->transform().position();
  nlohmann::json out = {{"position", {p.x, p.y, p.z}},
                        {"heading", player->transform().eulerAngles().y},
                        {"health", GlobalConstant::playerHealth},
                        {"stamina", GlobalConstant::playerStamina},
                        {"vehicle", VehicleName(*player)},
                        {"swimming", GlobalConstant::isSwmming}};
  if (auto* motor = player->GetComponent<ThirdPersonCharacter>()) out["grounded"] = motor->isGrounded();
  out["gun"] = GlobalConstant::CurrrentGun;
  out["missiles"] = GlobalConstant::luncerAmo;
  const auto* weapons = player->GetComponentInChildren<game::WeaponController>(true);
  const game::WeaponLauncher* launcher = weapons ? weapons->current() : nullptr;
  out["ammo"] = launcher ? nlohmann::json(launcher->Ammo) : nlohmann::json(nullptr);
  out["reloading"] = launcher && launcher->Reloading;
  state["player"] = std::move(out);
}

}  // namespace sky::app
