/*
 * Switches the player in and out of swimming from trigger events, then moves it by the input axis
 * while it swims. Each pool stay starts or renews the swim, stamps the physics step and pins the
 * height; FixedUpdate compares that stamp to notice a missing stay. Update moves the player, or
 * climbs out when an edge is ahead. The private isSwimming steers this class, while
 * GlobalConstant::isSwmming tells other code, so both must change together.
 */
#include "game/player/swimming_controller.h"

#include "engine/input/input.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_queries.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "game/base/global_constant.h"
#include "game/core/look_at_head.h"

namespace sky::game {

namespace {

bool IsPool(const Collider& c) { return c.gameObject().CompareTag("pool"); }
bool IsOpenWater(const Collider& c) { return c.gameObject().CompareTag("water"); }

void HeadLook(GameObject& player, bool on) {
  if (auto* head = player.GetComponentInChildren<LookAtHead>(true)) head->setEnabled(on);
}

}  // namespace

// The flag is global and can outlast a scene, so it is cleared before this player's first swim.
void SwimmingController::OnCreate() { GlobalConstant::isSwmming = false; }

void SwimmingController::Start() {
  if (!animator) animator = gameObject().GetComponentInChildren<Animator>(true);
}

void SwimmingController::SwimngOnVehicle() {
  if (Animator* a = animator.get()) a->SetBool("isSwimming", true);
  HeadLook(gameObject(), false);
  isSwimming = true;
  GlobalConstant::isSwmming = true;
  // As if it had just been felt, so the ejection's first step does not end it at once.
  lastPoolStep = Time::physicsStepCount();
}

// Runs on every pool stay, not just on entry, so it must bear repeating; gravity is written only
// while it is still on.
void SwimmingController::StartSwimming() {
  if (Animator* a = animator.get()) a->SetBool("isSwimming", true);
  HeadLook(gameObject(), false);
  if (auto* body = gameObject().GetComponent<Rigidbody>(); body && body->useGravity()) body->setUseGravity(false);
  isSwimming = true;
  GlobalConstant::isSwmming = true;
}

void SwimmingController::StopSwimming() {
  isSwimming = false;
  if (Animator* a = animator.get()) a->SetBool("isSwimming", false);
  if (auto* body = gameObject().GetComponent<Rigidbody>(); body && !body->useGravity()) body->setUseGravity(true);
  GlobalConstant::isSwmming = false;
  HeadLook(gameObject(), true);
}

void SwimmingController::OnTriggerEnter(Collider& other) {
  if (!IsOpenWater(other)) return;
  if (GlobalConstant::inCar) GlobalConstant::inCar = false;
  if (GlobalConstant::isOnBike) GlobalConstant::isOnBike = false;
  GlobalConstant::isGameOver = true;
}

// Open water is tested first and returns, so it never starts a swim.
void SwimmingController::OnTriggerStay(Collider& other) {
  if (IsOpenWater(other)) {
    GlobalConstant::isGameOver = true;
    return;
  }
  if (!IsPool(other)) return;
  StartSwimming();
  lastPoolStep = Time::physicsStepCount();
  Transform& t = transform();
  const Vec3 p = t.position();
  // Only the height is corrected; x and z keep the swimmer's own movement.
  if (p.y != upRange) t.setPosition({p.x, upRange, p.z});
}

void SwimmingController::OnTriggerExit(Collider& other) {
  if (IsPool(other) && isSwimming) StopSwimming();
}

// If the last stay was stamped at step 100, step 101 gives a difference of 1 and the swim goes on;
// step 102 gives 2 and ends it.
void SwimmingController::FixedUpdate() {
  if (!isSwimming) return;
  // The previous step brought no pool stay: the swimmer is out of every pool.
  if (Time::physicsStepCount() - lastPoolStep > 1) {
    StopSwimming();
    return;
  }
  // The stroke is the only motion: the motor's walking or falling speed does not carry
  // the swimmer on.
  if (auto* body = gameObject().GetComponent<Rigidbody>(); body && !body->isKinematic()) body->setVelocity({});
}

void SwimmingController::Update() {
  if (!isSwimming) return;
  translation = Input::GetAxis("Vertical") * kStroke;
  if (translation == 0) return;
  // Tried before the stroke, which would otherwise push the swimmer into the edge; a successful
  // climb has already placed the player.
  if (translation > 0 && TryClimbOut()) return;
  Transform& t = transform();
  t.setPosition(t.position() + t.forward() * translation);
}

// Climbs only if the knee ray hits and the chest ray misses, so a high wall is refused. Nothing is
// changed until all the checks have passed.
bool SwimmingController::TryClimbOut() {
  const Transform& t = transform();
  const auto* capsule = gameObject().GetComponent<CapsuleCollider>();
  const float radius = capsule ? capsule->radius() : 0.3f;
  const Vec3 ahead = t.forward();
  const Vec3 feet = t.position();
  const float reach = radius + kReach;
  const auto wall = Physics::Raycast(feet + Vec3{0, kKneeHeight, 0}, ahead, reach);
  if (!wall || Physics::Raycast(feet + Vec3{0, kChestHeight, 0}, ahead, reach)) return false;
  // The top of the edge, a little past its face.
  const Vec3 over = feet + ahead * (wall->distance + radius + 0.1f) + Vec3{0, kChestHeight, 0};
  // Starts 1.1 m above the feet and looks 1.3 m down, so it finds ground to 0.2 m below them. The
  // check after it accepts tops from upRange to 1 m above: 18 to 19 at the default height.
  const auto top = Physics::Raycast(over, Vec3::down(), kChestHeight + 0.2f);
  if (!top || top->point.y - upRange > kMaxLedge || top->point.y < upRange) return false;
  // Ending the swim first turns gravity back on, and the later pool exit then finds isSwimming
  // false and does nothing.
  StopSwimming();
  Transform& self = transform();
  self.setPosition({over.x, top->point.y + 0.02f, over.z});
  return true;
}

}  // namespace sky::game
