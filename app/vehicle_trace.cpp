#include "app/vehicle_trace.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <optional>

#include "engine/core/log.h"
#include "content/city/city_info.h"
#include "content/city/city_plan.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "game/vehicles/bike_control.h"
#include "game/vehicles/vehicle_control.h"
#include "game/world/ai_vehicle.h"
#include "game/world/ways_control.h"

namespace sky::app {

namespace {

float Round(float v, float unit) { return std::round(v / unit) * unit; }

// What a car and a bike share: who drives, where, which way, how fast and, under the AI,
// why it stands.
nlohmann::json Entry(const Component& vehicle, int status, float speed, int grounded, const game::AIVehicle* ai) {
  const Transform& t = vehicle.transform();
  const Vec3 p = t.position(), f = t.forward();
  // Centimetres and hundredths are all a check needs, and keep the lines short.
  nlohmann::json entry = {{"id", vehicle.gameObject().id()},
                          {"status", status},
                          {"pos", {Round(p.x, 0.01f), Round(p.y, 0.01f), Round(p.z, 0.01f)}},
                          {"fwd", {Round(f.x, 0.01f), Round(f.z, 0.01f)}},
                          {"up", Round(t.up().y, 0.001f)},
                          {"speed", Round(speed, 0.01f)},
                          {"grounded", grounded}};
  if (ai && ai->vehicleStatus == game::VehicleStatus::AI) {
    entry["light"] = ai->trafficStop;
    entry["jam"] = ai->RearGear;
    entry["obstacle"] = ai->obstacleHit && ai->AIBrake;
  }
  return entry;
}

// Metres right of the line its route follows (from the waypoint it left to the one it heads
// for, both on one street), for an AI vehicle between two waypoints of a street; none at a
// junction.
std::optional<float> LaneSide(const game::AIVehicle& ai) {
  if (ai.vehicleStatus != game::VehicleStatus::AI) return std::nullopt;
  const GameObject* from = ai.currentNode.get();
  const GameObject* to = ai.nextNode.get();
  if (!from || !to || from == to || from->GetComponent<game::WaysControl>() || to->GetComponent<game::WaysControl>())
    return std::nullopt;
  const Vec3 a = from->transform().position(), b = to->transform().position();
  Vec3 along{b.x - a.x, 0, b.z - a.z};
  if (along.sqrMagnitude() < 1) return std::nullopt;
  along = along.normalized();
  const Vec3 p = ai.transform().position();
  // Right of the way along, in the ground plane (x right when facing +z).
  return (p.x - a.x) * along.z - (p.z - a.z) * along.x;
}

}  // namespace

bool VehicleTrace::Open(const std::string& path) {
  path_ = path;
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) log::Error("trace '" + path + "' could not be written: " + std::strerror(errno));
  return file_ != nullptr;
}

VehicleTrace::~VehicleTrace() { Close(); }

bool VehicleTrace::Close() {
  if (!file_) return true;
  const bool failed = std::ferror(file_) != 0;
  const int closed = std::fclose(file_);
  file_ = nullptr;
  if (!failed && closed == 0) return true;
  log::Error("trace '" + path_ + "' could not be written: " + std::strerror(errno));
  return false;
}

void VehicleTrace::WriteFrame(const Scene& scene) {
  if (!file_) return;
  nlohmann::json cars = nlohmann::json::array();
  for (const game::VehicleControl* car : scene.FindObjectsOfType<game::VehicleControl>()) {
    int grounded = 0;
    for (const auto& w : car->wheels) grounded += w.wheelPhysics && w.wheelPhysics->isGrounded() ? 1 : 0;
    cars.push_back(Entry(*car, static_cast<int>(car->vehicleStatus()), car->speed, grounded, car->AIVScript.get()));
  }
  const content::city::CityInfo* city = content::city::CityInfo::Current();
  const content::city::CityPlan* plan = city && city->plan ? city->plan.get() : nullptr;
  nlohmann::json bikes = nlohmann::json::array();
  for (const game::BikeControl* bike : scene.FindObjectsOfType<game::BikeControl>()) {
    int grounded = 0;
    for (const auto& w : bike->wheels) grounded += w.wheelPhysics && w.wheelPhysics->isGrounded() ? 1 : 0;
    nlohmann::json entry =
        Entry(*bike, static_cast<int>(bike->vehicleStatus()), bike->speed, grounded, bike->AIVScript.get());
    entry["lean"] = Round(bike->MotorRotation, 0.1f);
    if (plan) {
      const Vec3 p = bike->transform().position();
      entry["road"] = plan->OnRoad(p.x, p.z);
    }
    if (const game::AIVehicle* ai = bike->AIVScript.get()) {
      if (auto side = LaneSide(*ai)) entry["lane"] = Round(*side, 0.01f);
    }
    bikes.push_back(std::move(entry));
  }
  const nlohmann::json line = {{"frame", Time::frameCount()}, {"time", Time::time()}, {"cars", std::move(cars)},
                               {"bikes", std::move(bikes)}};
  const std::string text = line.dump() + "\n";
  std::fwrite(text.data(), 1, text.size(), file_);
}

}  // namespace sky::app
