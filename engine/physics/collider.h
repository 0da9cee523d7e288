// The base of every collision shape on a scene object. A shape belongs to the nearest
// enabled Rigidbody on its object or an ancestor (several shapes on one body form a
// compound); without one it is static, and it is moved as a kinematic shape whenever its
// transform moves (fists, camera volumes and handles on animated objects). A trigger
// shape never pushes anything; it reports overlaps through OnTriggerEnter/Stay/Exit.
// Shapes take part while enabled on an active object; disabling or hiding one stops its
// events at once and sends no exit. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/physics/bounds.h"
#include "engine/physics/shape_description.h"
#include "engine/scene/component.h"

namespace sky {

class Rigidbody;
namespace physics_detail {
struct ColliderState;
class World;
}  // namespace physics_detail

class Collider : public Component {
 public:
  ~Collider() override;

  // Triggers report overlaps with any other shape and are passed through.
  bool isTrigger() const { return isTrigger_; }
  void setIsTrigger(bool trigger);
  // The body this shape moves with, or null for a static shape.
  Rigidbody* attachedRigidbody() const;
  // World-space box around the shape as it stands now.
  Bounds bounds() const;

  void OnEnable() override;
  void OnDisable() override;

  // Tells the physics world the shape's geometry changed (the setters of each kind call it).
  void ShapeChanged();
  // What to build; each kind fills it from its own fields.
  virtual void Describe(ShapeDescription& out) const = 0;

  // The physics world's bookkeeping for this shape (engine internal).
  physics_detail::ColliderState& state() const { return *state_; }

 protected:
  Collider();

 private:
  friend class physics_detail::World;
  std::unique_ptr<physics_detail::ColliderState> state_;
  bool isTrigger_ = false;
};

}  // namespace sky
