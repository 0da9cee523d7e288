// The report's "traffic": the AI-driven cars and the junctions' lights.
//   cars              AI-driven vehicles alive (vehicle status AI), motorbikes included
//   bikes             of them, motorbikes ridden by AI riders
//   moving            of them, faster than display speed 2 (about 0.7 m/s)
//   stopped_at_light  of them, held by a light that is not green
//   stopped_obstacle  of them, braking for something their rays met (the player included)
//   jammed            of them, in the honk-wait-reverse manoeuvre
//   within_100m       of them, within 100 m of the player
//   list              each of them: position [x, y, z], bike (a motorbike), speed (display), heading (degrees),
//                     node and next (names of the current and next waypoints), light,
//                     obstacle, jammed (as counted above), waiting (s of honk-and-wait left),
//                     stopTimer (s braking before reversing, 3: reversing), throttle, steer
//   junctions         every junction with lights: name, phase (1-based), timer (s of green
//                     left), changeover (s of change-over left; 3 while settled) and
//                     branches (the light state of each branch: 1 go, 2 wait, 3 stop, 0 none)
#include <nlohmann/json.hpp>

#include "app/state_sections.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "game/world/ai_contoller.h"
#include "game/world/ai_vehicle.h"
#include "game/world/ways_control.h"

namespace sky::app {

namespace {

constexpr float kMovingSpeed = 2.0f;   // display speed
constexpr float kNearPlayer = 100.0f;  // m

}  // namespace

void WriteTrafficState(nlohmann::json& state, const StateSources& from) {
  nlohmann::json list = nlohmann::json::array();
  int cars = 0, bikes = 0, moving = 0, atLight = 0, obstacle = 0, jammed = 0, near = 0;
  const game::AIContoller* manager = game::AIContoller::manager;
  const GameObject* player = manager ? manager->player.get() : nullptr;
  for (const game::AIVehicle* car : from.scene.FindObjectsOfType<game::AIVehicle>()) {
    if (car->vehicleStatus != game::VehicleStatus::AI || car->isExplosion) continue;
    ++cars;
    bikes += car->isBike ? 1 : 0;
    const bool light = car->trafficStop;
    const bool blocked = !light && (car->playerAhead || (car->obstacleHit && car->AIBrake));
    if (car->vehicleSpeed > kMovingSpeed) ++moving;
    atLight += light ? 1 : 0;
    obstacle += blocked ? 1 : 0;
    jammed += car->RearGear ? 1 : 0;
    const Vec3 p = car->transform().position();
    list.push_back({{"position", {p.x, p.y, p.z}},
                    {"bike", car->isBike},
                    {"speed", car->vehicleSpeed},
                    {"heading", car->transform().eulerAngles().y},
                    {"node", car->currentNode ? car->currentNode->name() : ""},
                    {"next", car->nextNode ? car->nextNode->name() : ""},
                    {"light", light},
                    {"obstacle", blocked},
                    {"jammed", car->RearGear},
                    {"waiting", car->waitingTime},
                    {"stopTimer", car->stopTimer},
                    {"throttle", car->AIAccel},
                    {"steer", car->AISteer}});
    if (player && Distance(player->transform().position(), car->transform().position()) <= kNearPlayer) ++near;
  }
  nlohmann::json junctions = nlohmann::json::array();
  for (const game::WaysControl* j : from.scene.FindObjectsOfType<game::WaysControl>()) {
    if (!j->TCActive) continue;
    nlohmann::json branches = nlohmann::json::array();
    for (const auto& n : j->waysConnected) branches.push_back(n ? static_cast<int>(n->trafficMode) : 0);
    junctions.push_back({{"name", j->gameObject().name()},
                         {"phase", j->TrafficNumber},
                         {"timer", j->TrafficTimer},
                         {"changeover", j->TrafficWaitTimer},
                         {"branches", std::move(branches)}});
  }
  state["traffic"] = {{"cars", cars},           {"bikes", bikes},       {"moving", moving},     {"stopped_at_light", atLight},
                      {"stopped_obstacle", obstacle}, {"jammed", jammed}, {"within_100m", near},
                      {"junctions", std::move(junctions)}, {"list", std::move(list)}};
}

}  // namespace sky::app
