/*
 * Gathers one JSON document about the running game and writes it as text. The section helpers read
 * live state at the moment of the call, several through globals such as the game controller's
 * instance, the main camera and the preference store, so the scene passed in should be the one
 * those belong to. A section whose subject is absent becomes null instead of being dropped.
 * StateJson puts the sections together, and WriteState sends the result to a file.
 */
#include "app/state_dump.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <variant>

#include "content/city/city_report.h"
#include "engine/core/log.h"
#include "engine/motor/third_person_character.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "engine/time/frame_stats.h"
#include "engine/time/time.h"
#include "game/base/global_constant.h"
#include "game/camera/player_camera.h"
#include "game/core/game_controller.h"

namespace sky::app {

namespace {

using nlohmann::json;

json GameState() {
  json out = json::object();
  game::GlobalConstant::ForEachField([&](std::string_view name, game::GlobalConstant::FieldPointer field) {
    // Fields have different types, so each arrives as a variant of pointers; the generic lambda is
    // compiled for every one of them and copies the current value. A new field type must therefore
    // be convertible to JSON.
    std::visit([&](auto* p) { out[std::string(name)] = *p; }, field);
  });
  return out;
}

json Player() {
  // Both the controller and its player can be missing, and either case gives null.
  GameObject* player = game::GameController::Instance ? game::GameController::Instance->plyr.get() : nullptr;
  if (!player) return nullptr;
  Vec3 p = player->transform().position();
  json out = {{"position", {p.x, p.y, p.z}}, {"heading", player->transform().eulerAngles().y}};
  // Whether the character motor stood on the ground at its last step.
  if (auto* motor = player->GetComponent<ThirdPersonCharacter>()) out["grounded"] = motor->isGrounded();
  return out;
}

// The main camera's placement and, when it is the orbit camera, its framing: the distance
// it wants, the free distance its last line-of-sight test found and the point it looked
// back from (null without a main camera).
json CameraState() {
  const Camera* camera = Camera::main();
  if (!camera) return nullptr;
  const Vec3 p = camera->transform().position(), f = camera->transform().forward();
  json out = {{"position", {p.x, p.y, p.z}}, {"forward", {f.x, f.y, f.z}}};
  // With any other kind of camera these three keys are left out, not set to null.
  if (auto* orbit = camera->GetComponent<game::PlayerCamera>()) {
    const Vec3 look = orbit->lookPoint();
    out["wantedDistance"] = orbit->cameraDistance;
    out["lineOfSight"] = orbit->lastLineOfSight();
    out["lookPoint"] = {look.x, look.y, look.z};
  }
  return out;
}

json Preferences() {
  // Starting from an object makes an empty store print as {} and not null.
  json out = json::object();
  for (const PreferenceEntry& e : PreferenceStore::Instance().Entries()) {
    switch (e.type) {
      case PreferenceType::Int: out[e.key] = {{"type", "int"}, {"value", e.intValue}}; break;
      case PreferenceType::Float: out[e.key] = {{"type", "float"}, {"value", e.floatValue}}; break;
      case PreferenceType::String: out[e.key] = {{"type", "string"}, {"value", e.stringValue}}; break;
    }
  }
  return out;
}

// The city's size and where each of its places is (null without a city).
json City() {
  const content::city::CityReport r = content::city::ReportCity();
  if (!r.present) return nullptr;
  json places = json::object();
  for (const auto& [name, p] : r.places) places[name] = {p.x, p.y, p.z};
  return {{"layout", r.layout},         {"seed", r.seed},
          {"blocks", r.blocks},         {"buildings", r.buildings},
          {"waypoints", r.waypoints},   {"spawn_waypoints", r.spawnWaypoints},
          {"junctions", r.junctions},   {"traffic_lights", r.trafficLights},
          {"nav_polygons", r.navPolygons}, {"lamp_lights", r.lampLights},
          {"places", places}};
}

// A braced list whose items are all pairs led by a string becomes a JSON object; one of plain
// numbers, like the positions above, becomes an array.
json Summary(const FrameStats::Summary& s) { return {{"p50_ms", s.p50}, {"p95_ms", s.p95}, {"p99_ms", s.p99}, {"max_ms", s.max}}; }

// Times are percentiles in milliseconds, while draw_calls is a mean.
json Stats(const FrameStats& stats) {
  return {{"frames", stats.frames()},
          {"frame", Summary(stats.FramePercentiles())},
          {"update", Summary(stats.Percentiles(FrameStage::Update))},
          {"physics", Summary(stats.Percentiles(FrameStage::Physics))},
          {"render", Summary(stats.Percentiles(FrameStage::Render))},
          {"draw_calls", stats.MeanDrawCalls()}};
}

}  // namespace

std::string StateJson(const Scene& scene, const FrameStats& stats) {
  json state = {
      {"scene", scene.sceneName()},
      {"frame", Time::frameCount()},
      {"time", Time::time()},
      {"timeScale", Time::timeScale()},
      {"GlobalConstant", GameState()},
      {"player", Player()},
      {"camera", CameraState()},
      {"prefs", Preferences()},
      {"objects", scene.objectCount()},
      {"city", City()},
      {"stats", Stats(stats)},
  };
  // Indents by two spaces. nlohmann::json sorts object keys by name, so the order of the list
  // above does not affect the text.
  return state.dump(2) + "\n";
}

bool WriteState(const std::string& path, const Scene& scene, const FrameStats& stats) {
  // Opening empties an existing file before the report is built.
  std::ofstream out(path);
  if (out) out << StateJson(scene, stats);
  // Tested again after the write, so one branch handles both a failed open and a write that set
  // the stream's error state.
  if (!out) {
    log::Error("cannot write the state file " + path);
    return false;
  }
  return true;
}

}  // namespace sky::app
