/*
 * Appends camera-facing geometry to a mesh that may already hold some. Both functions number their
 * new indices from the current vertex count, so several particle systems and ribbons can share one
 * pair of buffers; clearing them is left to the caller. Particles become separate quads in sorted
 * order, while a ribbon becomes a chain of vertex pairs joined by triangles.
 */
#include "engine/render/billboard_builder.h"

#include <algorithm>
#include <numeric>

#include "engine/render/particle_system.h"

namespace sky {

void AppendParticles(BillboardMesh& out, const ParticleSystem& system, Vec3 cam, Vec3 right, Vec3 up) {
  const auto& ps = system.particles();
  std::vector<uint32_t> order(ps.size());
  std::iota(order.begin(), order.end(), 0u);
  // Sorts indices because the particle array is read-only here; squared distances give the same
  // order without a square root.
  std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
    return (ps[a].position - cam).sqrMagnitude() > (ps[b].position - cam).sqrMagnitude();
  });
  out.vertices.reserve(out.vertices.size() + ps.size() * 4);
  out.indices.reserve(out.indices.size() + ps.size() * 6);
  for (uint32_t i : order) {
    const Particle& p = ps[i];
    float half = system.SizeOf(p) * 0.5f;
    if (half <= 0) continue;
    Colour c = system.ColourOf(p);
    Vec3 r = right * half, u = up * half;
    // Taken after the size check, so skipped particles leave no gap. With 8 vertices present, the
    // quad's indices are 8, 9, 10 and 8, 10, 11.
    uint32_t base = static_cast<uint32_t>(out.vertices.size());
    out.vertices.push_back({p.position - r - u, 0, 0, c});
    out.vertices.push_back({p.position + r - u, 1, 0, c});
    out.vertices.push_back({p.position + r + u, 1, 1, c});
    out.vertices.push_back({p.position - r + u, 0, 1, c});
    out.indices.insert(out.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
}

void AppendRibbon(BillboardMesh& out, const RibbonStrip& strip, Vec3 cam) {
  const auto& pts = strip.points;
  // One point has no direction, and would make the divisor of v zero.
  if (pts.size() < 2) return;
  uint32_t base = static_cast<uint32_t>(out.vertices.size());
  Vec3 lastSide = Vec3::right();
  for (size_t i = 0; i < pts.size(); ++i) {
    // Direction along the ribbon here: between the neighbours.
    Vec3 a = pts[i == 0 ? 0 : i - 1].position;
    Vec3 b = pts[i + 1 < pts.size() ? i + 1 : i].position;
    Vec3 along = (b - a).normalized();
    Vec3 side = Cross(along, cam - pts[i].position).normalized();
    // Reusing the last side keeps the ribbon's width here; before there is one, world right stands
    // in.
    if (side.sqrMagnitude() == 0) side = lastSide;  // looking straight down the line
    lastSide = side;
    Vec3 h = side * (pts[i].width * 0.5f);
    float v = static_cast<float>(i) / static_cast<float>(pts.size() - 1);
    out.vertices.push_back({pts[i].position - h, 0, v, pts[i].colour});
    out.vertices.push_back({pts[i].position + h, 1, v, pts[i].colour});
  }
  for (uint32_t i = 0; i + 1 < pts.size(); ++i) {
    // Point i owns vertices k and k + 1, the next point k + 2 and k + 3.
    uint32_t k = base + i * 2;
    out.indices.insert(out.indices.end(), {k, k + 1, k + 3, k, k + 3, k + 2});
  }
}

}  // namespace sky
