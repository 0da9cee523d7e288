#include "content/city/furniture_shapes.h"

namespace sky::content::city {

std::vector<SolidPart> FurnitureShape(std::string_view model) {
  if (model == "gym_bench")
    return {
        {{0.4f, 0.55f, 1.4f}, {0, 0.275f, 0}},      // the pad on its legs
        {{1.84f, 0.44f, 0.16f}, {0, 1.1f, -0.4f}},  // the bar with its plates, at chest height
    };
  if (model == "weights")
    return {{{1.6f, 1.07f, 0.4f}, {0, 0.535f, 0}}};  // the rack and the dumbbells on it
  if (model == "treadmill")
    return {
        {{0.8f, 0.225f, 1.9f}, {0, 0.1125f, 0}},     // the deck with its belt
        {{0.8f, 1.325f, 0.15f}, {0, 0.7625f, 0.85f}},  // the uprights and the console
    };
  if (model == "bar_counter")
    return {
        {{6.2f, 1.16f, 1.0f}, {0, 0.58f, 0}},   // the counter and its top
        {{6.0f, 2.6f, 0.4f}, {0, 1.3f, -1.4f}},  // the shelves behind, down to the floor
    };
  if (model == "dj_booth") return {{{2.4f, 1.145f, 1.0f}, {0, 0.5725f, 0}}};
  return {};
}

}  // namespace sky::content::city
