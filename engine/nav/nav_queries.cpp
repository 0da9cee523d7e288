// NavMesh queries: nearest navigable point, paths, straight moves over the surface.
#include <cfloat>
#include <cmath>

#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_impl.h"

namespace sky {

namespace {
// How far from the mesh the ends of a path or a ray may lie, metres.
constexpr float kEndpointSearch = 5.0f;
constexpr int kMaxPathPolys = 2048;
constexpr int kMaxCorners = 2048;
}  // namespace

std::optional<NavMeshHit> NavMesh::SamplePosition(Vec3 point, float maxDistance, NavAreaMask areaMask) const {
  // Polygon flags are 16 bits wide, so a mask with none of its low 16 bits set could match no
  // polygon.
  if (!built() || (areaMask & 0xFFFFu) == 0) return std::nullopt;
  dtQueryFilter filter;
  impl_->MakeFilter(areaMask, filter);
  Vec3 nearest;
  float distance = 0;
  const dtPolyRef ref = impl_->Nearest(point, maxDistance, filter, nearest, distance);
  if (!ref) return std::nullopt;
  unsigned char area = 0;
  impl_->mesh->getPolyArea(ref, &area);
  return NavMeshHit{nearest, distance, area};
}

// Snaps both ends to the mesh, searches for a chain of polygons, then pulls a straight line
// through it to get the corners. Any early return leaves the path as it was constructed, without
// corners.
NavPath NavMesh::FindPath(Vec3 from, Vec3 to, NavAreaMask areaMask) const {
  NavPath out;
  if (!built() || (areaMask & 0xFFFFu) == 0) return out;
  dtQueryFilter filter;
  impl_->MakeFilter(areaMask, filter);
  Vec3 start, end;
  float d = 0;
  const dtPolyRef startRef = impl_->Nearest(from, kEndpointSearch, filter, start, d);
  const dtPolyRef endRef = impl_->Nearest(to, kEndpointSearch, filter, end, d);
  if (!startRef || !endRef) return out;

  std::vector<dtPolyRef> polys(kMaxPathPolys);
  int count = 0;
  const F3 s(start);
  F3 e(end);
  const dtStatus status =
      impl_->query->findPath(startRef, endRef, s, e, &filter, polys.data(), &count, kMaxPathPolys);
  if (dtStatusFailed(status) || count == 0) return out;
  out.status = NavPathStatus::Complete;
  // When the search gets only part of the way, its chain stops at some polygon other than the
  // goal's.
  if (polys[static_cast<size_t>(count) - 1] != endRef) {
    // The target cannot be reached: end as close to it as the last polygon gets.
    out.status = NavPathStatus::Partial;
    F3 reachable;
    // The straight path must end inside the last polygon of the chain, so the end moves there. If
    // the call fails, the original end stays.
    if (dtStatusSucceed(impl_->query->closestPointOnPoly(polys[static_cast<size_t>(count) - 1], e, reachable, nullptr)))
      e = reachable;
  }
  // Each corner takes three floats, x, y and z, so corner i starts at index 3 * i.
  std::vector<float> corners(static_cast<size_t>(kMaxCorners) * 3);
  int cornerCount = 0;
  impl_->query->findStraightPath(s, e, polys.data(), count, corners.data(), nullptr, nullptr, &cornerCount,
                                 kMaxCorners);
  out.corners.reserve(static_cast<size_t>(cornerCount));
  for (int i = 0; i < cornerCount; ++i) out.corners.push_back(ToVec3(&corners[static_cast<size_t>(i) * 3]));
  return out;
}

std::optional<NavMeshHit> NavMesh::Raycast(Vec3 from, Vec3 to, NavAreaMask areaMask) const {
  if (!built() || (areaMask & 0xFFFFu) == 0) return std::nullopt;
  dtQueryFilter filter;
  impl_->MakeFilter(areaMask, filter);
  Vec3 start;
  float d = 0;
  const dtPolyRef startRef = impl_->Nearest(from, kEndpointSearch, filter, start, d);
  if (!startRef) return std::nullopt;
  const F3 s(start), e(to);
  float t = 0;
  float normal[3];
  std::vector<dtPolyRef> polys(kMaxPathPolys);
  int count = 0;
  if (dtStatusFailed(impl_->query->raycast(startRef, s, e, &filter, &t, normal, polys.data(), &count, kMaxPathPolys)))
    return std::nullopt;
  if (t == FLT_MAX) return std::nullopt;  // the line gets through
  // The last polygon the ray visited is the one whose edge stopped it, so height and area are read
  // from it.
  const dtPolyRef last = count > 0 ? polys[static_cast<size_t>(count) - 1] : startRef;
  // The ray runs in the ground plane and t is the fraction covered: from x = 0 to x = 10 with t =
  // 0.25 the hit is at x = 2.5. Height starts as the start point's and is replaced by the
  // polygon's when that can be read.
  Vec3 hit = start + (Vec3{to.x, start.y, to.z} - start) * t;
  float h = 0;
  const F3 hp(hit);
  if (dtStatusSucceed(impl_->query->getPolyHeight(last, hp, &h))) hit.y = h;
  unsigned char area = 0;
  impl_->mesh->getPolyArea(last, &area);
  // Distance counts from the snapped start, which may lie up to 5 m from the point passed in.
  return NavMeshHit{hit, Distance(start, hit), area};
}

}  // namespace sky
