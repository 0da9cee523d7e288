/*
 * Rebuilds a distance-sorted target list from a physics overlap query each frame. Start seeds the
 * list by the "Enemy" tag alone; the first Update replaces that with objects filtered through
 * IsCandidate, and only Update picks a target.
 */
#include "game/player/enemy_finder.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_queries.h"
#include "engine/scene/scene.h"
#include "game/player/bullet_hitter_controller.h"

namespace sky::game {

void EnemyFinder::Start() {
  SelectedTarget = nullptr;
  Enemies.clear();
  for (GameObject* enemy : scene().FindGameObjectsWithTag("Enemy")) Enemies.emplace_back(enemy);
}

bool EnemyFinder::IsCandidate(const GameObject& object) const {
  switch (findObjectType) {
    case FindObjType::Vehicle: return object.CompareTag("Vehicle");
    case FindObjType::StaticEnemy: return object.CompareTag("staticEnemy");
    case FindObjType::Human: return object.CompareTag("Human");
    case FindObjType::FlyObject: return object.GetComponent<BulletHitterController>() != nullptr;
  }
  return false;
}

void EnemyFinder::Update() {
  const Transform& centre = detectionPoint ? detectionPoint->transform() : transform();
  const Transform& ownRoot = transform().root();
  Enemies.clear();
  for (Collider* shape : Physics::OverlapSphere(centre.position(), radius)) {
    GameObject& object = shape->gameObject();
    if (&object.transform().root() == &ownRoot || !IsCandidate(object)) continue;
    // An object with several colliders is reported once per collider; without this test three
    // shapes would give three entries.
    if (std::none_of(Enemies.begin(), Enemies.end(), [&](const Ref<GameObject>& e) { return e.get() == &object; }))
      Enemies.emplace_back(&object);
  }
  // The search centre and the sort origin can differ: with detectionPoint 50 m ahead, an object 10
  // m from that point may sort behind one 45 m from the finder.
  const Vec3 self = transform().position();
  std::sort(Enemies.begin(), Enemies.end(), [&](const Ref<GameObject>& a, const Ref<GameObject>& b) {
    return Distance(a->transform().position(), self) < Distance(b->transform().position(), self);
  });
  SelectedTarget = Enemies.empty() ? Ref<GameObject>() : Enemies.front();
  if (SelectedTarget && log::Level() == LogLevel::Debug) log::Debug("EnemyFinder: " + SelectedTarget->name());
}

}  // namespace sky::game
