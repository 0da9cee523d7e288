// Placements as the physics layer reads them from the scene's transforms: one walk up the
// parent chain gives world position, rotation and scale together. Main thread only.
#pragma once

#include <vector>

#include "engine/math/quat.h"
#include "engine/math/vec.h"

namespace sky {
class Transform;
}

namespace sky::physics_detail {

// A rigid placement: position (metres) and rotation.
struct Pose {
  Vec3 position;
  Quat rotation;
  bool operator==(const Pose&) const = default;
};

struct Placement {
  Vec3 position;
  Quat rotation;
  Vec3 scale{1, 1, 1};  // the chain's scale, axis by axis
  Pose pose() const { return {position, rotation}; }
};

Placement PlacementOf(const Transform& t);
// PlacementOf(t).scale alone.
Vec3 ChainScale(const Transform& t);

// The local placements of a transform and each of its ancestors, as last read: comparing
// them is a cheap way to tell that a static shape has not moved or been re-parented.
struct LocalSnapshot {
  const Transform* transform = nullptr;
  Vec3 position;
  Quat rotation;
  Vec3 scale;
};
void TakeSnapshot(std::vector<LocalSnapshot>& out, const Transform& t);
bool SnapshotMatches(const std::vector<LocalSnapshot>& snapshot, const Transform& t);

// No NaN or infinite component (a broken placement must never reach Bullet).
bool IsFinite(const Pose& p);

// `a` then `b` in a's frame.
inline Pose Compose(const Pose& a, const Pose& b) {
  return {a.position + a.rotation * b.position, (a.rotation * b.rotation).normalized()};
}
// `a` shifted by `local` in its own frame, rotation kept (between an object and its body's
// centre of mass, which is most often the object's origin).
inline Pose Offset(const Pose& a, Vec3 local) {
  if (local.x == 0 && local.y == 0 && local.z == 0) return a;
  return {a.position + a.rotation * local, a.rotation};
}
inline Pose Inverse(const Pose& p) {
  Quat inv = p.rotation.inverse();
  return {inv * -p.position, inv};
}

}  // namespace sky::physics_detail
