#include "content/scenes/route_cars.h"

#include <cmath>

#include "content/data/game_tables.h"
#include "content/models/car_model.h"
#include "engine/core/log.h"
#include "engine/math/quat.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "game/world/car_path.h"
#include "game/world/node_script.h"

namespace sky::content {

namespace {

// The blocks driven round, by the junctions at their south-west and north-east corners
// (world x, z): away from the first mission's start, where the first drives and the
// traffic by the central crossing are played.
struct BlockRound {
  Vec2 southWest, northEast;
  const char* carClass;
  float speed;  // m/s
};
constexpr BlockRound kRounds[] = {
    {{-270, 90}, {-180, 180}, "Van", 9},
    {{180, -90}, {270, 0}, "Taxi", 11},
};
constexpr float kLane = 2.5f;      // m right of the street's middle
// m before and after a corner where its curve runs: a right turn cuts the corner, and
// this short a curve keeps the car clear of the kerb.
constexpr float kCurve = 5.0f;
constexpr float kStopTime = 4.0f;  // s pulled up halfway along the north side
constexpr float kWheelWidth = 0.24f;

bool Junction(const city::CityPlan& plan, Vec2 at) {
  for (const city::RoadJunction& j : plan.roads.junctions) {
    if (j.centre < 0) continue;
    const Vec3 p = plan.roads.waypoints[static_cast<size_t>(j.centre)].position;
    if (std::fabs(p.x - at.x) < 1 && std::fabs(p.z - at.y) < 1) return true;
  }
  return false;
}

bool StreetBetween(const city::CityPlan& plan, Vec3 a, Vec3 b) {
  for (float t : {0.25f, 0.5f, 0.75f}) {
    const Vec3 p = a + (b - a) * t;
    if (!plan.OnRoad(p.x, p.z)) return false;
  }
  return true;
}

GameObject& RouteCarModel(Scene& scene, const game::CarSpec& spec, const std::string& name, Vec3 ground, float yaw) {
  CarShape shape;
  shape.size = spec.bodySize;
  shape.paint = spec.colour;
  shape.wheelRadius = spec.wheelRadius;
  shape.cabinShare = spec.cabinShare;
  shape.roof = spec.roof == game::CarRoofKind::TaxiSign ? CarRoof::TaxiSign : CarRoof::Plain;
  GameObject& root = scene.CreateObject(name);
  root.setTag("Vehicle");
  root.transform().SetPositionAndRotation(ground, Quat::Euler(0, yaw, 0));
  auto& body = root.AddComponent<Rigidbody>();
  body.setMass(spec.mass);
  body.setIsKinematic(true);
  body.setInterpolate(true);
  auto& hull = root.AddComponent<BoxCollider>();
  const float low = shape.clearance();
  hull.setSize({spec.bodySize.x, spec.bodySize.y - low, spec.bodySize.z});
  hull.setCenter({0, (low + spec.bodySize.y) * 0.5f, 0});
  GameObject& model = scene.CreateObject("Body", &root.transform());
  const Model bodyModel = GetCarModel("car_body_" + spec.name, [shape] { return MakeCarBodyMesh(shape); });
  if (bodyModel.mesh.valid()) model.AddComponent<MeshRenderer>(bodyModel.mesh, bodyModel.material);
  const Model wheel =
      GetCarModel("car_wheel_" + spec.name, [r = spec.wheelRadius] { return MakeCarWheelMesh(r, kWheelWidth); });
  for (float side : {-1.0f, 1.0f}) {
    for (float end : {-1.0f, 1.0f}) {
      GameObject& w = scene.CreateObject("Wheel", &root.transform());
      w.transform().setLocalPosition({side * spec.track * 0.5f, spec.wheelRadius, end * spec.wheelBase * 0.5f});
      if (wheel.mesh.valid()) w.AddComponent<MeshRenderer>(wheel.mesh, wheel.material);
    }
  }
  return root;
}

}  // namespace

std::vector<RouteCarPlan> RouteCarPlans(const city::CityPlan& plan) {
  std::vector<RouteCarPlan> plans;
  const float y = plan.groundY();
  for (const BlockRound& r : kRounds) {
    const Vec2 sw = r.southWest, ne = r.northEast;
    if (!Junction(plan, sw) || !Junction(plan, ne) || !Junction(plan, {sw.x, ne.y}) || !Junction(plan, {ne.x, sw.y}))
      continue;
    // Clockwise with the block on the right: the right-hand lane is the block's side.
    const std::vector<Vec3> corners{{sw.x + kLane, y, sw.y + kLane},
                                    {sw.x + kLane, y, ne.y - kLane},
                                    {ne.x - kLane, y, ne.y - kLane},
                                    {ne.x - kLane, y, sw.y + kLane}};
    bool streets = true;
    for (size_t i = 0; i < corners.size(); ++i) streets = streets && StreetBetween(plan, corners[i], corners[(i + 1) % 4]);
    if (!streets) continue;
    plans.push_back({"RouteCar" + std::to_string(plans.size()), r.carClass, corners, r.speed});
  }
  return plans;
}

void BuildRouteCars(Scene& scene, const city::CityPlan& plan) {
  const game::CarTable cars = LoadCarTable();
  for (const RouteCarPlan& round : RouteCarPlans(plan)) {
    const game::CarSpec* spec = game::FindCar(cars, round.carClass);
    if (!spec) {
      log::Warning("RouteCars: no car class " + round.carClass + " for " + round.name);
      continue;
    }
    // Start where the first corner's curve begins, on the south side heading west.
    const Vec3 back = (round.corners[3] - round.corners[0]).normalized();
    const Vec3 start = round.corners[0] + back * kCurve;
    const float yaw = std::atan2(-back.x, -back.z) * 57.29578f;
    GameObject& car = RouteCarModel(scene, *spec, round.name, start, yaw);
    auto& path = car.AddComponent<game::CarPath>();
    GameObject& parent = scene.CreateObject(round.name + "Nodes");
    path.NodeParent = &parent;

    // The corners, with a pull-up halfway along the north side (between corners 1 and 2).
    std::vector<Vec3> at;
    std::vector<bool> stop;
    for (size_t i = 0; i < round.corners.size(); ++i) {
      at.push_back(round.corners[i]);
      stop.push_back(false);
      if (i == 1) {
        at.push_back((round.corners[1] + round.corners[2]) * 0.5f);
        stop.push_back(true);
      }
    }
    std::vector<game::NodeScript*> nodes;
    for (size_t i = 0; i < at.size(); ++i) {
      GameObject& o = scene.CreateObject("Node" + std::to_string(i), &parent.transform());
      o.transform().setPosition(at[i]);
      auto& w = o.AddComponent<game::NodeScript>();
      w.Car = &car;
      w.Speed = round.speed;
      w.CurvePoint = !stop[i];
      w.StopPoint = stop[i];
      w.SmoothStopping = stop[i];
      w.StopTime = kStopTime;
      w.EntryDistance = kCurve;
      w.ExitDistance = kCurve;
      w.SettingsChanged();
      path.Nodes.push_back(&o);
      nodes.push_back(&w);
    }
    for (size_t i = 0; i < nodes.size(); ++i) {
      nodes[i]->AftNode = &nodes[(i + 1) % nodes.size()]->gameObject();
      nodes[i]->BefNode = &nodes[(i + nodes.size() - 1) % nodes.size()]->gameObject();
    }
    for (game::NodeScript* w : nodes) w->RefreshCurve();
  }
}

}  // namespace sky::content
