/*
 * Matches the saved purchases against each car's index in triggerHandler, which also indexes the
 * stands and effects. Start sets all three, then a timed call shows the cars themselves;
 * ShowBuyPoint refreshes handles and effects later.
 */
#include "game/vehicles/car_activation_controller.h"

#include <algorithm>

#include "game/base/data.h"
#include "game/base/global_constant.h"

namespace sky::game {

namespace {

// Skips short lists, empty references and objects already in the wanted state.
void ShowAt(const std::vector<Ref<GameObject>>& list, size_t k, bool shown) {
  if (k >= list.size()) return;
  if (GameObject* o = list[k].get(); o && o->activeSelf() != shown) o->SetActive(shown);
}

}  // namespace

// Registers the name that Start passes to Invoke.
void CarActivationController::OnCreate() { RegisterMethod("ActiveAllCar", [this] { ActiveAllCar(); }); }

bool CarActivationController::Bought(int k) const {
  return std::find(purchasedCarList.begin(), purchasedCarList.end(), k) != purchasedCarList.end();
}

void CarActivationController::Start() {
  purchasedCarList = Data::Instance().GetPurchaseCarList();
  for (size_t k = 0; k < triggerHandler.size(); ++k) {
    const bool open = GlobalConstant::isDrivingMode || Bought(static_cast<int>(k));
    ShowAt(triggerHandler, k, open);
    ShowAt(stand, k, !open);
    ShowAt(ParticleBuy, k, !open);
  }
  Invoke("ActiveAllCar", kActivateAllAfter);
}

void CarActivationController::ActiveAllCar() {
  for (size_t k = 0; k < AllCars.size(); ++k) ShowAt(AllCars, k, true);
}

void CarActivationController::ShowBuyPoint() {
  // Read again because the list held here dates from the last load; the stands are left as they
  // are.
  purchasedCarList = Data::Instance().GetPurchaseCarList();
  for (size_t k = 0; k < triggerHandler.size(); ++k) {
    const bool bought = Bought(static_cast<int>(k));
    ShowAt(triggerHandler, k, bought);
    ShowAt(ParticleBuy, k, !bought);
  }
}

}  // namespace sky::game
