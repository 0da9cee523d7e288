// Plans one camera's draws without touching the GPU: culls items by layer, distance, view
// volume and the frame's occluders, orders them (queue, then opaque grouped by material
// and mesh, blended far to near) and merges items that share a mesh and a material into
// one instanced batch.
// Thousands of identical boxes become one draw call.
//
// Level of detail: after the view-volume test each item's mesh is swapped along its
// far-mesh chain (MeshLibrary::SetLod). The distance compared is camera to world-box
// centre, times tan(fov / 2) / tan(30 degrees) (a zoomed-in view keeps detail further
// out), over the copy's size against its model (world radius / model radius, so a tree
// scaled twice as big keeps its detail twice as far); an orthographic view counts as
// orthographicSize / tan(30 degrees) away. Each step's distance is multiplied by
// PlanOptions::drawDistanceScale and lodDistanceScale. Items smaller on screen than
// PlanOptions::leastPixelSize are culled too. Items whose chain ends in "not drawn" count as culled;
// batches group by the chosen mesh and take its bounds. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/colour.h"
#include "engine/render/bounds.h"
#include "engine/render/camera_view.h"
#include "engine/render/occlusion_buffer.h"
#include "engine/render/render_frame.h"
#include "engine/render/resource_libraries.h"

namespace sky {

// What the GPU gets per drawn copy: the model matrix (column-major) and the tint.
struct InstanceData {
  float world[16];
  Colour tint;
};

struct DrawBatch {
  MeshHandle mesh;
  MaterialHandle material;       // empty: the default material
  uint32_t firstInstance = 0;    // into RenderPlan::instances
  uint32_t instanceCount = 0;
  bool transparent = false;
  Aabb bounds;                   // world space, around every instance
  uint64_t triangles = 0;        // all instances together
  bool lampLit = false;          // some lamp's range reaches every instance: the lamp path
};

struct RenderPlan {
  std::vector<InstanceData> instances;
  std::vector<DrawBatch> batches;  // in draw order
  uint32_t itemsVisible = 0;
  uint32_t itemsCulled = 0;        // not drawn, for any reason
  uint32_t itemsHidden = 0;        // of those, the ones wholly behind occluders
  OcclusionBuffer occlusion;       // this camera's picture of the frame's occluders
  void clear() {
    instances.clear();
    batches.clear();
    itemsVisible = itemsCulled = itemsHidden = 0;
  }
};

struct PlanOptions {
  float drawDistanceScale = 1.0f;  // multiplies the camera's far clip and every LOD distance
  float lodDistanceScale = 1.0f;   // multiplies every LOD distance once more
  uint32_t maxInstancesPerBatch = 16384;  // longer runs split
  // Items that a lit lamp's range reaches batch apart from those no lamp reaches (which
  // stay on the cheap vertex-lit path), and, when this is above 0 (metres), also by
  // ground cells of this size (x, z), so each lamp-lit draw covers a small area and its
  // nearest lamps are the right ones.
  float lampCellSize = 0.0f;
  // Skip items wholly behind the frame's occluders (perspective cameras).
  bool occlusionCulling = true;
  // Items whose whole box (its diagonal, seen from its nearest point) spans fewer pixels
  // of the plan's height than this are not drawn: a pixel could not show them. 0 keeps
  // every item.
  float leastPixelSize = 0.0f;
};

// The occlusion picture costs time to draw; where it hides next to nothing (high above the
// city, out over the water) a camera rests from it for a while and then tries again.
// Skipping it only ever draws more, never less. One per camera, kept across frames.
class OcclusionThrottle {
 public:
  static constexpr int kRestFrames = 15;
  // Whether this frame's plan should use the picture.
  bool ShouldUse() const { return rest_ == 0; }
  // After planning: counts a rest down, or starts one when the picture hid fewer than one
  // item in twenty.
  void Report(bool used, const RenderPlan& plan);

 private:
  int rest_ = 0;
};

// The lampCellSize the renderers use.
inline constexpr float kLampCellSize = 48.0f;
// What the renderers cull as too small to show (PlanOptions::leastPixelSize): under a
// pixel across.
inline constexpr float kLeastPixelSize = 1.0f;

// Whether a lit lamp's range reaches into `box`.
bool AnyLampReaches(const std::vector<PointLight>& lamps, const Aabb& box);

// An item's box in world space (empty for a stale mesh); for "is it visible to a camera".
Aabb WorldBounds(const MeshLibrary& meshes, const DrawItem& item);

// Fills `plan` (cleared first) for `camera` on a target of `width` x `height` pixels.
void PlanCamera(const RenderFrame& frame, const CameraView& camera, int width, int height, const MeshLibrary& meshes,
                const MaterialLibrary& materials, const PlanOptions& options, RenderPlan& plan);

}  // namespace sky
