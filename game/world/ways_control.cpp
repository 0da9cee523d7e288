/*
 * Returns references to the numbered branch fields, so assigning through them changes the junction
 * itself; k = 5 would overwrite branch 1.
 */
#include "game/world/ways_control.h"

namespace sky::game {

Ref<GameObject>& WaysControl::way(int k) {
  switch (k) {
    case 2: return way2;
    case 3: return way3;
    case 4: return way4;
    default: return way1;
  }
}

int& WaysControl::wayMode(int k) {
  switch (k) {
    case 2: return way2Mode;
    case 3: return way3Mode;
    case 4: return way4Mode;
    default: return way1Mode;
  }
}

}  // namespace sky::game
