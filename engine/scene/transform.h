// The placement of a scene object: local position, rotation and scale relative to its
// parent, the world placement derived from them, and the hierarchy of children.
// Every GameObject owns exactly one Transform. Main thread only.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/mat4.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"

namespace sky {

class GameObject;

enum class Space { World, Self };

class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}
  ~Transform();
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  // --- local placement ---
  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) {
    localPosition_ = p;
    Moved();
  }
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(const Quat& q) {
    localRotation_ = q.normalized();
    Moved();
  }
  Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalEulerAngles(Vec3 e) {
    localRotation_ = Quat::Euler(e);
    Moved();
  }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) {
    localScale_ = s;
    Moved();
  }

  // --- world placement ---
  Vec3 position() const;
  void setPosition(Vec3 p);
  Quat rotation() const;
  void setRotation(const Quat& q);
  Vec3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(Vec3 e) { setRotation(Quat::Euler(e)); }
  // Scale of the whole chain, axis by axis (exact only without rotated, non-uniform parents).
  Vec3 lossyScale() const;
  void SetPositionAndRotation(Vec3 p, const Quat& q);

  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 right() const { return rotation() * Vec3::right(); }
  Vec3 up() const { return rotation() * Vec3::up(); }
  // Turns the object so that its forward is `f` (its up stays as close to world up as it can).
  void setForward(Vec3 f) { setRotation(Quat::LookRotation(f)); }

  // Worked out once and kept until this transform or one above it changes.
  Mat4 localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 TransformVector(Vec3 local) const { return localToWorldMatrix().MultiplyVector(local); }
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 InverseTransformDirection(Vec3 world) const { return rotation().inverse() * world; }

  void Translate(Vec3 delta, Space relativeTo = Space::Self);
  void Rotate(Vec3 eulerDeg, Space relativeTo = Space::Self);
  void Rotate(Vec3 axis, float angleDeg, Space relativeTo = Space::Self);
  void RotateAround(Vec3 point, Vec3 axis, float angleDeg);
  void LookAt(Vec3 worldTarget, Vec3 worldUp = Vec3::up());
  void LookAt(const Transform& target, Vec3 worldUp = Vec3::up()) { LookAt(target.position(), worldUp); }

  // --- hierarchy ---
  Transform* parent() const { return parent_; }
  // Re-parents (nullptr detaches); keeps the world placement unless told to keep the local one.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  Transform& root();
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  // Direct child with that name, or a path "a/b/c" of names below this one.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& other) const;
  int GetSiblingIndex() const;

  // --- the change journal ---
  // Every transform whose placement or parent was set (or whose object's layer changed)
  // since the journal was last cleared, each once, so a reader that follows what moves
  // (the physics) visits those alone instead of comparing every object it holds. A change
  // is journaled at the level that was set: readers look below it themselves. Destroyed
  // transforms leave it (their entry turns null). `changeClears` counts the clears: a
  // reader that finds it moved on by more than its own clear knows someone else cleared
  // changes it has not seen.
  static const std::vector<Transform*>& Changed();
  static void ClearChanged();
  static uint64_t changeClears();
  bool changed() const { return journalSlot_ != kNotJournaled; }
  // Journals this transform without moving it (its object's layer changed).
  void NoteChanged();

 private:
  friend class GameObject;
  friend class Scene;
  void DetachFromParent();
  // This level was set: journaled, and the world matrices here and below go.
  void Moved();
  // Forgets the world matrix here and below (a forgotten one's children are forgotten).
  void ForgetWorld();

  GameObject* owner_;
  Transform* parent_ = nullptr;
  size_t journalSlot_ = kNotJournaled;  // where it sits in the change journal
  static constexpr size_t kNotJournaled = ~size_t{0};
  std::vector<Transform*> children_;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
  mutable Mat4 world_;
  mutable bool worldKnown_ = false;
};

}  // namespace sky
