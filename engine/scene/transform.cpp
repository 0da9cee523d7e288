/*
 * Derives world placement from local values and the parent chain, caching the world matrix on
 * first use. World setters convert their argument into the parent's space, store it as a local
 * value and end in Moved, which journals this transform and drops the cached matrices here and
 * below. All transforms share one journal, and each remembers its own slot in it.
 */
#include "engine/scene/transform.h"

#include <algorithm>

#include "engine/scene/game_object.h"

namespace sky {

namespace {

// Main thread only, like every transform.
struct ChangeJournal {
  std::vector<Transform*> entries;  // null where a journaled transform was destroyed
  uint64_t clears = 0;
};

ChangeJournal& Journal() {
  static ChangeJournal journal;
  return journal;
}

}  // namespace

Transform::~Transform() {
  // The entry is nulled, not erased, because erasing would shift later entries away from the slots
  // their transforms remember.
  if (journalSlot_ != kNotJournaled) Journal().entries[journalSlot_] = nullptr;
}

void Transform::NoteChanged() {
  // The slot doubles as the "already listed" mark, so ten moves between clears leave one entry.
  if (journalSlot_ != kNotJournaled) return;
  std::vector<Transform*>& entries = Journal().entries;
  journalSlot_ = entries.size();
  entries.push_back(this);
}

const std::vector<Transform*>& Transform::Changed() { return Journal().entries; }

void Transform::ClearChanged() {
  ChangeJournal& journal = Journal();
  // Slots are reset before the list is emptied. A stale slot would keep later changes out of the
  // journal and make the destructor write to the wrong entry.
  for (Transform* t : journal.entries)
    if (t) t->journalSlot_ = kNotJournaled;
  journal.entries.clear();
  ++journal.clears;
}

uint64_t Transform::changeClears() { return Journal().clears; }

Vec3 Transform::position() const {
  return parent_ ? parent_->localToWorldMatrix().MultiplyPoint3x4(localPosition_) : localPosition_;
}

void Transform::setPosition(Vec3 p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  Moved();
}

Quat Transform::rotation() const {
  return parent_ ? (parent_->rotation() * localRotation_).normalized() : localRotation_;
}

void Transform::setRotation(const Quat& q) {
  // World rotation is parent times local, so the parent's inverse goes on the left: under a parent
  // turned 90 degrees about an axis, a wanted 120 about it is stored as 30.
  localRotation_ = parent_ ? (parent_->rotation().inverse() * q).normalized() : q.normalized();
  Moved();
}

Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  for (const Transform* p = parent_; p; p = p->parent_) s = Scale(s, p->localScale_);
  return s;
}

void Transform::SetPositionAndRotation(Vec3 p, const Quat& q) {
  setPosition(p);
  setRotation(q);
}

Mat4 Transform::localToWorldMatrix() const {
  if (!worldKnown_) {
    const Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
    // Asking the parent first fills the cache of every ancestor, so a known matrix implies known
    // ones above it. ForgetWorld's early return relies on this.
    world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    worldKnown_ = true;
  }
  return world_;
}

void Transform::Moved() {
  NoteChanged();
  ForgetWorld();
}

void Transform::ForgetWorld() {
  if (!worldKnown_) return;  // nothing below holds a matrix either
  worldKnown_ = false;
  for (Transform* c : children_) c->ForgetWorld();
}

Vec3 Transform::TransformPoint(Vec3 local) const { return localToWorldMatrix().MultiplyPoint3x4(local); }

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  return worldToLocalMatrix().MultiplyPoint3x4(world);
}

void Transform::Translate(Vec3 delta, Space relativeTo) {
  // A Self delta is rotated but not scaled, so a length of 1 moves 1 world unit even on an object
  // scaled by 2.
  setPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vec3 eulerDeg, Space relativeTo) {
  Quat r = Quat::Euler(eulerDeg);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (relativeTo == Space::Self)
    setLocalRotation(localRotation_ * r);
  else
    setRotation(r * rotation());
}

void Transform::Rotate(Vec3 axis, float angleDeg, Space relativeTo) {
  Quat r = Quat::AngleAxis(angleDeg, axis);
  if (relativeTo == Space::Self)
    setLocalRotation(localRotation_ * r);
  else
    setRotation(r * rotation());
}

void Transform::RotateAround(Vec3 point, Vec3 axis, float angleDeg) {
  Quat r = Quat::AngleAxis(angleDeg, axis);
  // The offset from the point is turned, then the object by the same amount: 180 degrees about y
  // takes an object 2 units along x to 2 units on the other side, facing the opposite way.
  setPosition(point + r * (position() - point));
  setRotation(r * rotation());
}

void Transform::LookAt(Vec3 worldTarget, Vec3 worldUp) {
  Vec3 dir = worldTarget - position();
  // A target closer than about 1e-6 units gives no usable direction, so the rotation stays as it
  // is.
  if (dir.sqrMagnitude() < 1e-12f) return;
  setRotation(Quat::LookRotation(dir, worldUp));
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
  Moved();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // A transform can't become its own ancestor.
  for (Transform* p = newParent; p; p = p->parent_)
    if (p == this) return;
  // The world placement has to be read before detaching, while the old parent chain still defines
  // it.
  Vec3 worldPos = position();
  Quat worldRot = rotation();
  Vec3 worldScale = lossyScale();
  DetachFromParent();
  parent_ = newParent;
  Moved();
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    setPosition(worldPos);
    setRotation(worldRot);
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::one();
    // World scale 6 under a parent scale of 2 becomes local 3. On an axis where the parent's scale
    // is zero, the world value is kept to avoid dividing by zero.
    auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
    localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    Moved();
  }
  owner_->OnHierarchyChanged();
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

Transform* Transform::GetChild(int index) const {
  return index >= 0 && index < childCount() ? children_[static_cast<size_t>(index)] : nullptr;
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty() && current) {
    // Each pass goes down one level: "a/b" looks for "a" here, then "b" below it. The first child
    // with a matching name is taken for good, so a later sibling of the same name is not tried.
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : current->children_)
      if (c->gameObject().name() == name) {
        next = c;
        break;
      }
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  // An empty path never leaves this transform, which counts as not found.
  return const_cast<Transform*>(current == this ? nullptr : current);
}

bool Transform::IsChildOf(const Transform& other) const {
  // The walk starts at this transform, so it counts as a child of itself.
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

}  // namespace sky
