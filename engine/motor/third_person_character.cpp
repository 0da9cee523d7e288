#include "engine/motor/third_person_character.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_queries.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"

namespace sky {

namespace {
constexpr float kHalf = 0.5f;
// The ground ray starts this far above the feet (inside the capsule, so it never hits it).
constexpr float kProbeLift = 0.1f;
// Still rising this fast after a jump: not back on the ground yet, m/s.
constexpr float kRisingSpeed = 0.1f;
// The rim rays stand this share of the radius out from the centre.
constexpr float kRimShare = 0.7f;
// Contact normals at least this upright are floors (slopes up to 60 degrees), below it walls.
constexpr float kFloorNormalY = 0.5f;

Vec3 ProjectOnPlane(Vec3 v, Vec3 normal) { return v - normal * Dot(v, normal); }
Vec3 Lowest(Vec3 a, Vec3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vec3 Highest(Vec3 a, Vec3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }

bool AnimatorOnGround(const Animator* a) { return !a || !a->controller() || a->IsName("Grounded"); }
}  // namespace

void ThirdPersonCharacter::Start() {
  body_ = GetComponent<Rigidbody>();
  capsule_ = GetComponent<CapsuleCollider>();
  animator_ = GetComponent<Animator>();
  if (!animator_) animator_ = gameObject().GetComponentInChildren<Animator>();
  if (Rigidbody* body = body_.get()) body->setConstraints(RigidbodyConstraints::FreezeRotation);
  if (CapsuleCollider* capsule = capsule_.get()) {
    capsuleHeight_ = capsule->height();
    capsuleCenter_ = capsule->center();
  }
  origGroundCheckDistance_ = groundCheckDistance;
}

bool ThirdPersonCharacter::Ready() {
  if (body_ && capsule_) return true;
  if (!warned_) {
    warned_ = true;
    log::Warning("ThirdPersonCharacter on \"" + name() + "\" needs a Rigidbody and a CapsuleCollider; it does not move");
  }
  return false;
}

void ThirdPersonCharacter::Move(Vec3 move, bool crouch, bool jump) {
  if (!isActiveAndEnabled() || !Ready()) return;
  if (!std::isfinite(move.x) || !std::isfinite(move.y) || !std::isfinite(move.z)) move = {};
  // A world move of at most unit length, turned into the character's own axes along the
  // ground it stands on.
  if (move.sqrMagnitude() > 1) move = move.normalized();
  Vec3 local = transform().InverseTransformDirection(move);
  CheckGround();
  local = ProjectOnPlane(local, transform().InverseTransformDirection(groundNormal_));
  turnAmount_ = (local.x * local.x + local.z * local.z) > 1e-10f ? std::atan2(local.x, local.z) : 0.0f;
  forwardAmount_ = std::max(0.0f, local.z);

  ApplyTurn();
  if (isGrounded_)
    GroundMovement(crouch, jump);
  else
    AirborneMovement();
  ScaleCapsuleForCrouching(crouch);
  PreventStandingInLowHeadroom();
  UpdateAnimator(move);
}

void ThirdPersonCharacter::CheckGround() {
  Rigidbody& body = *body_;
  // Rising after a jump: still in the air, whatever the ray sees.
  if (!isGrounded_ && body.velocity().y > kRisingSpeed) {
    groundNormal_ = Vec3::up();
  } else if (ProbeGround()) {
    isGrounded_ = true;
  } else if (floorCount_ > 0) {
    // No ray finds it, yet the capsule rests on something (straddling a slot, on a rail):
    // ground all the same, or it would hang there unable to move.
    Vec3 sum;
    for (int i = 0; i < floorCount_; ++i) sum += floors_[static_cast<size_t>(i)];
    groundNormal_ = sum.normalized();
    isGrounded_ = true;
  } else {
    groundNormal_ = Vec3::up();
    isGrounded_ = false;
  }
  floorCount_ = 0;
}

bool ThirdPersonCharacter::ProbeGround() {
  const Vec3 feet = transform().position();
  const float reach = kProbeLift + groundCheckDistance;
  auto hit = Physics::Raycast(feet + Vec3::up() * kProbeLift, Vec3::down(), reach);
  if (!hit || hit->gameObject == &gameObject()) {
    // The centre may be over a gap or just past an edge the capsule still stands on: four
    // rays round the rim, each starting as far above the capsule's rounded bottom there.
    const float r = capsule_->radius();
    const float d = r * kRimShare;
    const float rise = r - std::sqrt(r * r - d * d);
    const Vec3 rim[] = {{d, 0, 0}, {-d, 0, 0}, {0, 0, d}, {0, 0, -d}};
    hit.reset();
    for (const Vec3& o : rim) {
      auto h = Physics::Raycast(feet + o + Vec3::up() * (kProbeLift + rise), Vec3::down(), reach + rise);
      if (h && h->gameObject != &gameObject() && (!hit || h->distance < hit->distance)) hit = h;
    }
    if (!hit) return false;
  }
  groundNormal_ = hit->normal;
  return true;
}

void ThirdPersonCharacter::NoteContacts(const Collision& contact) {
  const bool givesWay = contact.rigidbody && !contact.rigidbody->isKinematic();
  for (const ContactPoint& p : contact.contacts) {
    if (p.normal.y >= kFloorNormalY) {
      if (floorCount_ < kMaxContacts) floors_[static_cast<size_t>(floorCount_++)] = p.normal;
    } else if (!givesWay && p.normal.y > -kFloorNormalY && wallCount_ < kMaxContacts) {
      walls_[static_cast<size_t>(wallCount_++)] = p.normal;
    }
  }
}

Vec3 ThirdPersonCharacter::SlideAlongWalls(Vec3 v) const {
  // The part of the move into each wall touched is taken out, so what is left runs along
  // it: round a pole met off-centre, along a wall met at a slant. Bodies that give way
  // (crates) are still pushed.
  for (int i = 0; i < wallCount_; ++i) {
    Vec3 n = walls_[static_cast<size_t>(i)];
    n.y = 0;
    if (n.sqrMagnitude() < 1e-6f) continue;
    n = n.normalized();
    const float into = Dot(v, n);
    if (into < 0) v -= n * into;
  }
  return v;
}

void ThirdPersonCharacter::ApplyTurn() {
  // Turns faster the faster it moves, like a person.
  const float turnSpeed = Lerp(stationaryTurnSpeed, movingTurnSpeed, forwardAmount_);
  float degrees = turnAmount_ * turnSpeed * Time::deltaTime();
  const float remaining = turnAmount_ * kRad2Deg;
  if (std::fabs(degrees) > std::fabs(remaining)) degrees = remaining;  // never past the move
  if (degrees != 0) transform().Rotate(Vec3::up(), degrees, Space::World);
}

void ThirdPersonCharacter::GroundMovement(bool crouch, bool jump) {
  Rigidbody& body = *body_;
  const Vec3 desired = transform().forward() * (forwardAmount_ * runSpeed * moveSpeedMultiplier);
  Vec3 v = ProjectOnPlane(SlideAlongWalls(desired), groundNormal_);
  if (jump && !crouch && AnimatorOnGround(animator_.get())) {
    v.y = jumpPower;
    isGrounded_ = false;
    groundCheckDistance = 0.1f;
  }
  body.setVelocity(v);
  wallCount_ = 0;
}

void ThirdPersonCharacter::AirborneMovement() {
  Rigidbody& body = *body_;
  // Extra gravity on top of the world's.
  body.AddForce(Physics::gravity() * (gravityMultiplier - 1.0f), ForceMode::Acceleration);
  // The short probe is for the rise only: at rest or falling the full reach is back, so a
  // body that stopped on something always finds it.
  groundCheckDistance = body.velocity().y > kRisingSpeed ? 0.01f : origGroundCheckDistance_;
  wallCount_ = 0;
}

bool ThirdPersonCharacter::HeadroomBlocked() const {
  const CapsuleCollider& capsule = *capsule_;
  const float r = capsule.radius() * kHalf;
  const Vec3 base = transform().position() + Vec3::up() * r;
  const float length = capsuleHeight_ - r;
  // Five rays up through the capsule stand in for a sphere cast.
  const Vec3 offsets[] = {{0, 0, 0}, {r, 0, 0}, {-r, 0, 0}, {0, 0, r}, {0, 0, -r}};
  Vec3 from[5];
  Vec3 lo = base, hi = base + Vec3::up() * length;
  for (size_t i = 0; i < 5; ++i) {
    from[i] = base + transform().rotation() * offsets[i];
    lo = Lowest(lo, from[i]);
    hi = Highest(hi, from[i] + Vec3::up() * length);
  }
  // Nearly always open sky or a high ceiling: nothing but the capsule itself in the
  // column the rays run up, and no ray needed.
  if (!Physics::AnyBoundsOverlap(lo, hi, layers::kDefaultRaycastLayers, QueryTriggers::Ignore, &gameObject()))
    return false;
  for (const Vec3& f : from) {
    auto hit = Physics::Raycast(f, Vec3::up(), length);
    if (hit && hit->gameObject != &gameObject()) return true;
  }
  return false;
}

void ThirdPersonCharacter::ScaleCapsuleForCrouching(bool crouch) {
  CapsuleCollider& capsule = *capsule_;
  if (isGrounded_ && crouch) {
    if (crouching_) return;
    capsule.setHeight(capsuleHeight_ * kHalf);
    capsule.setCenter(capsuleCenter_ * kHalf);
    crouching_ = true;
    return;
  }
  if (!crouching_) return;
  if (HeadroomBlocked()) return;  // no room to stand up: stay crouched
  capsule.setHeight(capsuleHeight_);
  capsule.setCenter(capsuleCenter_);
  crouching_ = false;
}

void ThirdPersonCharacter::PreventStandingInLowHeadroom() {
  // Walking (standing) into a space lower than the character: crouch there.
  if (crouching_ || !isGrounded_) return;
  if (!HeadroomBlocked()) return;
  CapsuleCollider& capsule = *capsule_;
  capsule.setHeight(capsuleHeight_ * kHalf);
  capsule.setCenter(capsuleCenter_ * kHalf);
  crouching_ = true;
}

void ThirdPersonCharacter::UpdateAnimator(Vec3 move) {
  Animator* a = animator_.get();
  if (!a) return;
  const float dt = Time::deltaTime();
  a->SetFloat("Forward", forwardAmount_, dampTime, dt);
  a->SetFloat("Turn", turnAmount_, dampTime, dt);
  a->SetBool("Crouch", crouching_);
  a->SetBool("OnGround", isGrounded_);
  if (!isGrounded_) a->SetFloat("Jump", body_->velocity().y);
  // Which leg leads a jump: the one in front in the walk cycle.
  const float runCycle = Repeat(a->normalizedTime() + runCycleLegOffset, 1.0f);
  const float jumpLeg = (runCycle < kHalf ? 1.0f : -1.0f) * forwardAmount_;
  if (isGrounded_) a->SetFloat("JumpLeg", jumpLeg);
  a->speed = isGrounded_ && move.sqrMagnitude() > 0 ? animSpeedMultiplier : 1.0f;
}

void ThirdPersonCharacter::Update() { EmitFootsteps(); }

void ThirdPersonCharacter::EmitFootsteps() {
  Animator* a = animator_.get();
  const bool walking = a && isGrounded_ && a->IsName("Grounded") && a->GetFloat("Forward") > 0.1f;
  if (!walking) {
    lastGaitTime_ = -1;
    return;
  }
  const float t = a->normalizedTime();
  if (lastGaitTime_ < 0 || t < lastGaitTime_ || t - lastGaitTime_ > 2) {
    lastGaitTime_ = t;
    return;
  }
  // Plants at every whole (left) and half (right) cycle passed since last frame.
  for (float plant = std::floor(lastGaitTime_ * 2) * kHalf + kHalf; plant <= t; plant += kHalf) {
    if (onFootstep) {
      const bool left = std::fabs(plant - std::round(plant)) < 0.25f;
      onFootstep(Footstep{left ? 0 : 1, transform().position(), a->GetFloat("Forward")});
    }
  }
  lastGaitTime_ = t;
}

ThirdPersonCharacter& AddThirdPersonCharacter(GameObject& root, float height, float radius, float mass) {
  if (!(height > 0.1f)) height = 1.8f;
  if (!(radius > 0.01f)) radius = 0.3f;
  radius = std::min(radius, height * 0.5f);
  Rigidbody* body = root.GetComponent<Rigidbody>();
  if (!body) body = &root.AddComponent<Rigidbody>();
  body->setMass(mass > 0 ? mass : 70.0f);
  body->setConstraints(RigidbodyConstraints::FreezeRotation);
  CapsuleCollider* capsule = root.GetComponent<CapsuleCollider>();
  if (!capsule) capsule = &root.AddComponent<CapsuleCollider>();
  capsule->setHeight(height);
  capsule->setRadius(radius);
  capsule->setCenter({0, height * 0.5f, 0});
  ThirdPersonCharacter* motor = root.GetComponent<ThirdPersonCharacter>();
  return motor ? *motor : root.AddComponent<ThirdPersonCharacter>();
}

}  // namespace sky
