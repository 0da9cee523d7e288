/*
 * Reads each boat in the scene once into a JSON object and stores them all under "boats". The
 * first one found driven is copied under "boat" too, so both entries hold the same readings.
 */
#include "app/state_boats.h"

#include "engine/ocean/ocean.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "game/vehicles/boat_controller.h"
#include "game/vehicles/car_components.h"

namespace sky::app {

namespace {

nlohmann::json Triple(Vec3 v) { return {v.x, v.y, v.z}; }

nlohmann::json Boat(const game::BoatController& boat) {
  const Transform& t = boat.transform();
  const auto* parts = boat.gameObject().GetComponent<game::CarComponents>();
  const Vec3 p = t.position();
  Ocean* sea = Ocean::instance();
  // Depth is the sea's height at the boat's x and z minus the boat's own y: water at 0.2 over a
  // boat at -0.3 gives 0.5, and a boat above the surface reads negative. Without an ocean it is 0.
  return {{"name", boat.gameObject().name()},
          {"class", parts ? parts->className : std::string()},
          {"driven", boat.driven()},
          {"throttle", boat.m_verticalInput},
          {"steering", boat.m_horizontalInput},
          {"force", boat.accel},
          {"speed", boat.forwardSpeed()},
          {"heading", t.eulerAngles().y},
          {"position", Triple(p)},
          {"up", Triple(t.up())},
          {"depth", sea ? sea->GetWaterHeight(p.x, p.z) - p.y : 0.0f}};
}

}  // namespace

void WriteBoats(nlohmann::json& vehicles, const Scene& scene) {
  nlohmann::json boats = nlohmann::json::array();
  nlohmann::json driven = nullptr;
  for (const game::BoatController* boat : scene.FindObjectsOfType<game::BoatController>()) {
    boats.push_back(Boat(*boat));
    // Must copy before `boats` is moved from below. With no driven boat, "boat" stays null.
    if (driven.is_null() && boat->driven()) driven = boats.back();
  }
  vehicles["boats"] = std::move(boats);
  vehicles["boat"] = std::move(driven);
}

}  // namespace sky::app
