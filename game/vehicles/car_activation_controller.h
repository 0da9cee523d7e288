// Which parked cars the player may enter: at the start of a play the handle volumes of the
// bought cars (car numbers in the saved "PurchasedCar" list) are shown and the others are
// hidden with their for-sale stand and effect shown; in the driving mode every car may be
// entered and no stand shows. Arrays shorter than the handle list are read only as far as
// they go. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

namespace sky::game {

class CarActivationController : public Component {
 public:
  static constexpr float kActivateAllAfter = 4;  // s

  std::vector<Ref<GameObject>> triggerHandler;  // each parked car's handle volume, by car number
  std::vector<Ref<GameObject>> ParticleBuy;     // the for-sale effect per car
  std::vector<int32_t> purchasedCarList;        // loaded at start
  std::vector<Ref<GameObject>> stand;           // the for-sale stand per car
  std::vector<Ref<GameObject>> AllCars;

  void OnCreate() override;
  void Start() override;
  // Shows every car of AllCars.
  void ActiveAllCar();
  // The handles and for-sale effects again from the saved list (after a purchase).
  void ShowBuyPoint();

 private:
  bool Bought(int k) const;
};

}  // namespace sky::game
