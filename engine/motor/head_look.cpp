#include "engine/motor/head_look.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/scene/transform.h"

namespace sky {

namespace {
// A bone whose rotation still reads what the bend wrote was not re-posed this frame.
bool Same(const Quat& a, const Quat& b) { return std::fabs(Dot(a, b)) > 0.9999999f; }
}  // namespace

bool HeadLookController::BuildChain(const BendingSegment& s, Chain& chain) const {
  chain = {};
  GameObject* first = s.firstTransform.get();
  GameObject* last = s.lastTransform.get();
  if (!first || !last) return false;
  // Walk up from the last bone to the first.
  std::vector<Ref<GameObject>> reversed;
  for (Transform* t = &last->transform(); t; t = t->parent()) {
    reversed.push_back(&t->gameObject());
    if (&t->gameObject() == first) {
      chain.bones.assign(reversed.rbegin(), reversed.rend());
      chain.base.resize(chain.bones.size());
      chain.written.resize(chain.bones.size());
      for (size_t i = 0; i < chain.bones.size(); ++i)
        chain.base[i] = chain.written[i] = chain.bones[i]->transform().localRotation();
      return true;
    }
  }
  return false;
}

void HeadLookController::Setup() {
  Restore();
  chains_.assign(segments.size(), {});
  const Quat root = transform().rotation();
  for (size_t i = 0; i < segments.size(); ++i) {
    BendingSegment& s = segments[i];
    if (!BuildChain(s, chains_[i])) {
      log::Warning("head-look on \"" + name() + "\": segment " + std::to_string(i) +
                   " has no chain from its first to its last bone; it is left out");
      s.chainLength = 0;
      continue;
    }
    s.chainLength = static_cast<int>(chains_[i].bones.size());
    s.origRotations = chains_[i].base;
    Transform* parent = s.firstTransform->transform().parent();
    const Quat toParent = parent ? parent->rotation().inverse() : Quat::identity();
    s.referenceLookDir = (toParent * (root * headLookVector)).normalized();
    s.referenceUpDir = (toParent * (root * headUpVector)).normalized();
    s.dirUp = s.referenceUpDir;
  }
  rig_ = GetComponent<HumanoidRig>();
  rigPosesSeen_ = 0;
  setUp_ = true;
}

void HeadLookController::Start() {
  if (!setUp_) Setup();
}

void HeadLookController::Bend(BendingSegment& s, Chain& chain, float deltaTime) {
  const size_t n = chain.bones.size();
  for (size_t i = 0; i < n; ++i)
    if (!chain.bones[i]) return;  // a bone went away
  // This frame's unbent pose: what the rig wrote, or the last base when nobody re-posed.
  for (size_t i = 0; i < n; ++i) {
    const Quat now = chain.bones[i]->transform().localRotation();
    if (!Same(now, chain.written[i])) chain.base[i] = now;
    chain.bones[i]->transform().setLocalRotation(chain.base[i]);
  }

  const Quat root = transform().rotation();
  const Vec3 look = (root * headLookVector).normalized();
  const Vec3 up = (root * headUpVector).normalized();
  const Vec3 right = Cross(up, look).normalized();

  float hAngle = 0, vAngle = 0;
  Vec3 toTarget;
  if (GameObject* o = targetObject.get())
    toTarget = o->transform().position() - chain.bones.back()->transform().position();
  else if (hasTarget)
    toTarget = target - chain.bones.back()->transform().position();
  if (toTarget.sqrMagnitude() > 1e-8f) {
    const float x = Dot(toTarget, right), y = Dot(toTarget, up), z = Dot(toTarget, look);
    hAngle = std::atan2(x, z) * kRad2Deg;
    vAngle = std::atan2(y, std::sqrt(x * x + z * z)) * kRad2Deg;
  }
  // Past the threshold by a share, never lagging more than maxAngleDifference, at most
  // maxBendingAngle.
  auto follow = [&s](float angle) {
    const float mag = std::fabs(angle);
    const float past = std::max(0.0f, mag - s.thresholdAngleDifference) * std::fabs(s.bendingMultiplier);
    float bend = std::max(past, mag - s.maxAngleDifference);
    bend = std::min(bend, s.maxBendingAngle);
    const float sign = (angle < 0 ? -1.0f : 1.0f) * (s.bendingMultiplier < 0 ? -1.0f : 1.0f);
    return std::max(0.0f, bend) * sign;
  };
  const float w = Clamp01(effect);
  const float k = Clamp01(deltaTime * s.responsiveness);
  s.angleH = Lerp(s.angleH, follow(hAngle) * w, k);
  s.angleV = Lerp(s.angleV, follow(vAngle) * w, k);

  // Spread over the bones: each turns by its share about the character's up and right.
  const float share = 1.0f / static_cast<float>(n);
  const Quat step = Quat::AngleAxis(s.angleH * share, up) * Quat::AngleAxis(-s.angleV * share, right);
  for (size_t i = 0; i < n; ++i) {
    Transform& t = chain.bones[i]->transform();
    Transform* parent = t.parent();
    const Quat p = parent ? parent->rotation() : Quat::identity();
    const Quat local = (p.inverse() * step * p * t.localRotation()).normalized();
    t.setLocalRotation(local);
    chain.written[i] = t.localRotation();
  }
}

void HeadLookController::OnAnimate(float deltaTime) {
  if (!setUp_) Setup();
  // A rig that took a frame off (a person far away) left the bones as this bent them; with
  // nothing to look at and every chain straight, that is this frame's pose too.
  HumanoidRig* rig = rig_.get();
  if (rig && rig->poses() == rigPosesSeen_ && !targetObject && !hasTarget &&
      std::all_of(segments.begin(), segments.end(), [](const BendingSegment& s) { return s.angleH == 0 && s.angleV == 0; }))
    return;
  if (rig) rigPosesSeen_ = rig->poses();
  // World rotations of the kept joints before any bending.
  std::vector<Quat> kept(nonAffectedJoints.size());
  for (size_t i = 0; i < nonAffectedJoints.size(); ++i)
    if (GameObject* j = nonAffectedJoints[i].joint.get()) kept[i] = j->transform().rotation();
  for (size_t i = 0; i < segments.size() && i < chains_.size(); ++i)
    if (!chains_[i].bones.empty()) Bend(segments[i], chains_[i], deltaTime);
  for (size_t i = 0; i < nonAffectedJoints.size(); ++i) {
    GameObject* j = nonAffectedJoints[i].joint.get();
    if (!j) continue;
    Transform& t = j->transform();
    t.setRotation(Slerp(t.rotation(), kept[i], Clamp01(nonAffectedJoints[i].effect)));
  }
}

void HeadLookController::Restore() {
  // Take the bend back out of bones nobody re-poses, so switching off leaves them straight.
  for (Chain& chain : chains_)
    for (size_t i = 0; i < chain.bones.size(); ++i)
      if (GameObject* b = chain.bones[i].get())
        if (Same(b->transform().localRotation(), chain.written[i])) {
          b->transform().setLocalRotation(chain.base[i]);
          chain.written[i] = chain.base[i];
        }
  for (BendingSegment& s : segments) s.angleH = s.angleV = 0;
}

void HeadLookController::OnDisable() {
  Restore();
  PoseComponent::OnDisable();
}

}  // namespace sky
