/*
 * Splits one kilogram among the parts by volume and sums their inertia about the body's axes, with
 * fallbacks that keep the result positive.
 */
#include "engine/physics/detail/mass_properties.h"

#include <bullet/btBulletCollisionCommon.h>

namespace sky::physics_detail {

btVector3 UnitInertia(const std::vector<MassPart>& parts) {
  float totalVolume = 0;
  for (const MassPart& p : parts) totalVolume += p.volume;
  // Written as a negation so that a NaN total also takes the fallback.
  if (parts.empty() || !(totalVolume > 0)) return {0.1f, 0.1f, 0.1f};
  btVector3 sum(0, 0, 0);
  for (const MassPart& p : parts) {
    const float m = p.volume / totalVolume;
    if (!(m > 0)) continue;
    btVector3 own(0, 0, 0);
    p.shape->calculateLocalInertia(m, own);
    const btMatrix3x3& r = p.local.getBasis();
    const btVector3& d = p.local.getOrigin();
    for (int i = 0; i < 3; ++i) {
      // Diagonal of R * diag(own) * R^T, then the shift away from the centre of mass.
      float rotated = r[i][0] * r[i][0] * own.x() + r[i][1] * r[i][1] * own.y() + r[i][2] * r[i][2] * own.z();
      // Only distance from axis i counts: m = 0.5 at d = (2, 0, 0) adds 0 to x and 2 to y and z.
      float shift = m * (d.length2() - d[i] * d[i]);
      sum[i] += rotated + shift;
    }
  }
  const float floor = 1e-6f;
  return {btMax(sum.x(), floor), btMax(sum.y(), floor), btMax(sum.z(), floor)};
}

}  // namespace sky::physics_detail
