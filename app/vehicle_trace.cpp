#include "app/vehicle_trace.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "game/vehicles/vehicle_control.h"
#include "game/world/ai_vehicle.h"

namespace sky::app {

namespace {

float Round(float v, float unit) { return std::round(v / unit) * unit; }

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
    const Transform& t = car->transform();
    const Vec3 p = t.position(), f = t.forward();
    int grounded = 0;
    for (const auto& w : car->wheels) grounded += w.wheelPhysics && w.wheelPhysics->isGrounded() ? 1 : 0;
    // Centimetres and hundredths are all a check needs, and keep the lines short.
    nlohmann::json entry = {{"id", car->gameObject().id()},
                            {"status", static_cast<int>(car->vehicleStatus())},
                            {"pos", {Round(p.x, 0.01f), Round(p.y, 0.01f), Round(p.z, 0.01f)}},
                            {"fwd", {Round(f.x, 0.01f), Round(f.z, 0.01f)}},
                            {"up", Round(t.up().y, 0.001f)},
                            {"speed", Round(car->speed, 0.01f)},
                            {"grounded", grounded}};
    if (const game::AIVehicle* ai = car->AIVScript.get(); ai && ai->vehicleStatus == game::VehicleStatus::AI) {
      entry["light"] = ai->trafficStop;
      entry["jam"] = ai->RearGear;
      entry["obstacle"] = ai->obstacleHit && ai->AIBrake;
    }
    cars.push_back(std::move(entry));
  }
  const nlohmann::json line = {{"frame", Time::frameCount()}, {"time", Time::time()}, {"cars", std::move(cars)}};
  const std::string text = line.dump() + "\n";
  std::fwrite(text.data(), 1, text.size(), file_);
}

}  // namespace sky::app
