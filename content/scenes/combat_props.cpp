#include "content/scenes/combat_props.h"

#include <string>

#include "content/city/city_layers.h"
#include "content/city/city_plan.h"
#include "content/models/models.h"
#include "content/scenes/pickup_spots.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/math/quat.h"
#include "game/base/status_in_game.h"
#include "game/player/bullet_hitter_controller.h"
#include "game/effects/rotators.h"
#include "game/player/damage_manager.h"

namespace sky::content {

namespace {

constexpr float kPickupRadius = 0.6f;   // metres: the volume the player walks into
constexpr float kPickupHeight = 0.5f;   // the marker floats this high
constexpr float kMarkerSize = 0.42f;    // metres: the pickup's cube
constexpr float kMarkerTurn = 90;       // degrees a second
constexpr float kTargetSize = 0.8f;     // metres: a shooting target's cube
constexpr int kTargetHp = 100;          // blast damage a target takes before it bursts

Colour PickupColour(const std::string& tag) {
  if (tag == "healthBag") return {0.9f, 0.15f, 0.15f};
  if (tag == "staminaPickup") return {0.2f, 0.5f, 0.95f};
  return {0.95f, 0.8f, 0.15f};  // money
}

GameObject& AddBoxShape(GameObject& parent, Vec3 size, Colour colour) {
  GameObject& shape = parent.scene().CreateObject("Shape", &parent.transform());
  shape.transform().setLocalScale(size);
  Model box = GetModel("box");
  shape.AddComponent<MeshRenderer>(box.mesh, box.material, colour);
  return shape;
}

}  // namespace

// The pickup's volume and marker `lift` metres above its object.
void BuildPickup(GameObject& pickup, const std::string& tag, float lift) {
  pickup.setTag(tag);
  pickup.setLayer(city::kTriggerLayer);
  auto& volume = pickup.AddComponent<SphereCollider>();
  volume.setIsTrigger(true);
  volume.setRadius(kPickupRadius);
  volume.setCenter({0, lift, 0});
  // A turning cube, so it catches the eye from down the street.
  GameObject& marker = AddBoxShape(pickup, {kMarkerSize, kMarkerSize, kMarkerSize}, PickupColour(tag));
  marker.transform().setLocalPosition({0, lift, 0});
  marker.transform().setLocalRotation(Quat::Euler(35, 0, 45));
  auto& spin = marker.AddComponent<game::ObjectRotation>();
  spin.Rotation = {0, kMarkerTurn, 0};
  spin.speed = 1;
}

GameObject& MakePickup(Scene& scene, const std::string& tag, Vec3 foot) {
  GameObject& pickup = scene.CreateObject(tag);
  pickup.transform().setPosition(foot + Vec3{0, kPickupHeight, 0});
  BuildPickup(pickup, tag, 0);
  return pickup;
}

const Template* PickupTemplate(const std::string& tag) {
  // Dropped at a person's feet: the marker floats above the spot like a placed one.
  return templates::Register("Pickup_" + tag, [tag](GameObject& root) { BuildPickup(root, tag, kPickupHeight); });
}

GameObject& MakeShootingTarget(Scene& scene, const std::string& name, Vec3 centre, const Template* burst) {
  GameObject& target = scene.CreateObject(name);
  target.setTag("staticEnemy");
  target.transform().setPosition(centre);
  target.AddComponent<BoxCollider>().setSize({kTargetSize, kTargetSize, kTargetSize});
  AddBoxShape(target, {kTargetSize, kTargetSize, kTargetSize}, {0.85f, 0.3f, 0.1f});
  target.AddComponent<game::StatusInGame>();
  auto& hitter = target.AddComponent<game::BulletHitterController>();
  hitter.explosion = burst;
  auto& holder = target.AddComponent<game::DamageManager>();
  holder.HP = kTargetHp;
  holder.isDeadCount = true;
  holder.Effect = burst;
  return target;
}

void PlaceCombatProps(Scene& scene, const city::CityPlan& plan, const Template* burst) {
  for (const PickupSpot& spot : PlanPickupSpots(plan)) MakePickup(scene, spot.tag, spot.foot);
  if (plan.missions.empty()) return;
  // The first start faces south (-z): the pickups lie on the way ahead, the targets float
  // above it.
  const Vec3 spawn = plan.missions.front().spawn;
  // All four on the pavement, short of the kerb.
  MakePickup(scene, "healthBag", spawn + Vec3{0, 0, -3});
  MakePickup(scene, "staminaPickup", spawn + Vec3{0, 0, -4.5f});
  MakePickup(scene, "money", spawn + Vec3{0, 0, -6});
  MakePickup(scene, "money", spawn + Vec3{0, 0, -7.5f});
  // A row of targets floating straight ahead at the height the first view's crosshair
  // crosses them, and a tight group farther on for the rocket.
  for (int i = 0; i < 3; ++i)
    MakeShootingTarget(scene, "FlyObject" + std::to_string(i), spawn + Vec3{(i - 1) * 2.0f, 3.0f, -16}, burst);
  for (int i = 0; i < 4; ++i)
    MakeShootingTarget(scene, "FlyObjectGroup" + std::to_string(i),
                       spawn + Vec3{(i % 2) * 1.5f - 0.75f, 3.5f + (i / 2) * 1.2f, -32}, burst);
}

}  // namespace sky::content
