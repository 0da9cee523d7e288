// A small depth picture of the big solid things in view (buildings), drawn on the CPU, so
// that whatever stands wholly behind them is not sent to the GPU at all. From a street
// most of a city is behind the nearest blocks; a software GL pays for every hidden
// triangle it is given.
//
// Safe by construction: an occluder is a box inside solid geometry; it marks only cells
// one of its faces covers completely, at the face's farthest depth over the cell (and the
// cells along its corners at the box's farthest depth); a box is
// hidden only when every cell its screen rectangle touches is marked nearer than the box's
// nearest corner. Anything that reaches behind the camera counts as visible. Perspective
// cameras only (under an orthographic one nothing is ever hidden). Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/mat4.h"
#include "engine/render/bounds.h"

namespace sky {

class OcclusionBuffer {
 public:
  static constexpr int kWidth = 256, kHeight = 144;

  // Starts a picture for a camera at `cameraPosition` (`viewProjection` into OpenGL clip
  // space) with nothing in it.
  void Begin(const Mat4& viewProjection, float nearClip, Vec3 cameraPosition);
  // Draws the box `localBox` placed by `world` (any rotation or scale) as solid; skipped
  // when the camera is inside it.
  void AddOccluder(const Mat4& world, const Aabb& localBox);
  // True when the world box is wholly behind occluders.
  bool IsHidden(const Aabb& worldBox) const;

  int occluders() const { return occluders_; }

 private:
  struct ClipPoint {
    float x, y, z, w;
  };
  struct CellPoint {
    float x, y, q;  // cells, and nearness (1 / w)
  };
  struct NearnessPlane {
    float a, b, c;  // nearness = a x + b y + c over the cells
  };
  ClipPoint ToClip(Vec3 p) const;
  static CellPoint ToCells(const ClipPoint& p);
  ClipPoint AtNearPlane(const ClipPoint& a, const ClipPoint& b) const;
  // Marks the cells wholly inside the convex outline of `points` with the plane's
  // nearness at the cell's farthest point, where that is nearer than what they hold.
  void FillConvex(std::vector<CellPoint>& points, const NearnessPlane& plane);

  Mat4 viewProjection_;
  Vec3 camera_;
  float nearClip_ = 0.1f;
  int occluders_ = 0;
  std::vector<float> nearness_ = std::vector<float>(static_cast<size_t>(kWidth * kHeight), 0.0f);
  std::vector<CellPoint> points_;
  std::vector<Vec2> hullInput_, hull_;
};

}  // namespace sky
