/*
 * Looks a place up by exact name without adding an entry; unknown names give null.
 */
#include "content/city/city_info.h"

#include "engine/scene/game_object.h"

namespace sky::content::city {

GameObject* CityInfo::FindPlace(const std::string& name) const {
  auto it = places.find(name);
  return it == places.end() ? nullptr : it->second.get();
}

}  // namespace sky::content::city
