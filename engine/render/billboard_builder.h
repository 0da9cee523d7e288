// Turns particles and ribbons into camera-facing triangles for one camera (CPU side, so
// it is tested without a GPU). Vertices carry a 0..1 uv the shader uses for soft edges.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/colour.h"
#include "engine/math/vec.h"
#include "engine/render/render_frame.h"

namespace sky {

class ParticleSystem;

struct BillboardVertex {
  Vec3 position;  // metres, world space
  float u = 0, v = 0;
  Colour colour;
};

struct BillboardMesh {
  std::vector<BillboardVertex> vertices;
  std::vector<uint32_t> indices;
  void clear() { vertices.clear(); indices.clear(); }
  bool empty() const { return indices.empty(); }
  size_t triangleCount() const { return indices.size() / 3; }
};

// One quad per live particle facing the camera, far ones first (for blending).
void AppendParticles(BillboardMesh& out, const ParticleSystem& system, Vec3 cameraPosition, Vec3 cameraRight,
                     Vec3 cameraUp);
// A ribbon through the strip's points, turned about its length to face the camera;
// u runs across it (0..1), v along it.
void AppendRibbon(BillboardMesh& out, const RibbonStrip& strip, Vec3 cameraPosition);

}  // namespace sky
