// The people of the gameplay scene: the spawner's crowd round the player (the kinds of
// people.json by their spawn weights, up to kMaxHumans), the street areas whose people
// answer gunfire and the police alarm together, and the hand-placed guards: police
// guards in the police station's yard with the station's officers as the zone's police
// group, and gunmen at mission targets, each group woken by its zone. A scene without a
// navigation system gets no people (they could not walk). Main thread only.
#pragma once

#include "engine/scene/scene.h"

namespace sky::game {
class AIContoller;
class CreateAI;
}  // namespace sky::game

namespace sky::content {

namespace city {
struct CityPlan;
}

inline constexpr int kMaxHumans = 64;   // people alive round the player at most
inline constexpr int kStartCrowd = 48;  // put out when the play starts

void PlaceCityPeople(Scene& scene, const city::CityPlan& plan, game::AIContoller& manager, game::CreateAI& spawner);

}  // namespace sky::content
