#include "content/city/fall_recovery.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "content/city/city_layers.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_queries.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "game/base/object_pool.h"
#include "game/player/damage.h"

namespace sky::content::city {

namespace {

constexpr float kRingStep = 6.0f;  // metres between the search rings
constexpr int kRings = 12;         // out to 72 m
constexpr int kRingPoints = 8;
constexpr float kLandInset = 1.0f;  // keep clear of the land's very edge
constexpr float kOpenGroundNormalY = 0.8f;
constexpr float kClearance = 0.05f;  // metres between the ground and the body put back

std::string At(Vec3 p) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", p.x, p.y, p.z);
  return text;
}

}  // namespace

void FallRecovery::FixedUpdate() {
  if (++steps_ < kSweepSteps) return;
  steps_ = 0;
  Sweep();
}

void FallRecovery::Sweep() {
  const float floor = floorY();
  for (Rigidbody* body : scene().FindObjectsOfType<Rigidbody>()) {
    if (body->isKinematic() || body->transform().position().y >= floor) continue;
    // A shot that flew through the street (a fast bullet can pass a slab between two steps)
    // is spent: it goes, quietly, rather than being stood on the ground.
    GameObject& o = body->gameObject();
    if (o.GetComponent<game::DamageBase>()) {
      if (auto* record = o.GetComponent<game::ObjectPool>()) record->Destroying();
      else scene().Destroy(o);
      continue;
    }
    PutBack(*body);
  }
}

std::optional<Vec3> FallRecovery::GroundNear(float x, float z) const {
  const Rect area = land.Inflated(-kLandInset);
  if (area.empty()) return std::nullopt;
  const float cx = std::clamp(x, area.x0, area.x1), cz = std::clamp(z, area.z0, area.z1);
  const float depth = highestGround - lowestGround + 1;
  std::optional<Vec3> roof;
  for (int ring = 0; ring <= kRings; ++ring) {
    const int points = ring == 0 ? 1 : kRingPoints;
    for (int i = 0; i < points; ++i) {
      const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(points);
      const float r = kRingStep * static_cast<float>(ring);
      const float px = std::clamp(cx + r * std::cos(angle), area.x0, area.x1);
      const float pz = std::clamp(cz + r * std::sin(angle), area.z0, area.z1);
      auto hit = Physics::Raycast({px, highestGround, pz}, Vec3::down(), depth);
      if (!hit) continue;
      if (hit->gameObject->layer() != kBuildingLayer && hit->normal.y >= kOpenGroundNormalY) return hit->point;
      if (!roof) roof = hit->point;
    }
  }
  return roof;  // all built over: a roof is better than the void
}

void FallRecovery::PutBack(Rigidbody& body) const {
  GameObject& o = body.gameObject();
  const Vec3 from = o.transform().position();
  auto ground = GroundNear(from.x, from.z);
  if (!ground) {
    log::Warning("\"" + o.name() + "\" fell below the world at " + At(from) + "; no ground found to put it on");
    return;
  }
  // Stand it on the ground: its lowest shape just above the surface.
  float below = 0;
  for (Collider* c : o.GetComponentsInChildren<Collider>())
    if (!c->isTrigger()) below = std::max(below, from.y - c->bounds().min.y);
  const Vec3 to = *ground + Vec3{0, below + kClearance, 0};
  o.transform().setPosition(to);
  body.setVelocity({});
  body.setAngularVelocity({});
  log::Warning("\"" + o.name() + "\" fell below the world at " + At(from) + "; put back on the ground at " + At(to));
}

}  // namespace sky::content::city
