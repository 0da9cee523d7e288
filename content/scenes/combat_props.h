// What the gameplay scene lays out for fights: the pickups in the city (health bags,
// stamina drinks and money, each a small trigger volume with its tag) and the shooting
// targets of the challenge levels (floating "FlyObject" boxes tagged "staticEnemy": an
// aimed shot or 100 points of blast take them, they burst and count one kill). A few of
// each pickup and the targets lie round the first mission's start so a new player meets
// them at once; the rest of the pickups are scattered over the city (pickup_spots.h).
// Main thread only.
#pragma once

#include <string>

#include "engine/math/vec.h"
#include "engine/scene/template.h"

namespace sky {
class GameObject;
class Scene;
}  // namespace sky

namespace sky::content {

namespace city {
struct CityPlan;
}

struct WeaponTemplates;

// A pickup ("healthBag", "staminaPickup" or "money") standing on `foot`.
GameObject& MakePickup(Scene& scene, const std::string& tag, Vec3 foot);
// The template of a pickup dropped on the ground (a dead person's loot), "Pickup_<tag>".
const Template* PickupTemplate(const std::string& tag);
// A floating shooting target centred at `centre`, bursting into `burst`.
GameObject& MakeShootingTarget(Scene& scene, const std::string& name, Vec3 centre, const Template* burst);

// The shipped layout: both around the first mission's spawn, and the pickups over the city.
void PlaceCombatProps(Scene& scene, const city::CityPlan& plan, const Template* burst);

}  // namespace sky::content
