// Camera maths that needs no GPU: view and projection matrices, world-to-screen,
// screen-to-ray, viewport rectangles and frustum tests. Screen points are pixels, y up
// from the bottom left of the screen (or target) of `screenWidth` x `screenHeight`.
#pragma once

#include "engine/math/mat4.h"
#include "engine/math/vec.h"
#include "engine/render/bounds.h"
#include "engine/render/camera_view.h"

namespace sky {

Vec3 CameraForward(const CameraView& camera);
Vec3 CameraUp(const CameraView& camera);
Vec3 CameraRight(const CameraView& camera);

// The camera's part of a screen of that size, in whole pixels (at least 1 x 1).
PixelRect ViewportPixels(const ViewportRect& viewport, int screenWidth, int screenHeight);
// World -> camera space (x right, y up, z forward).
Mat4 ViewMatrix(const CameraView& camera);
// Camera space -> clip space for a viewport of that aspect (width / height).
Mat4 ProjectionMatrix(const CameraView& camera, float aspect);
// Projection * view for the camera's viewport on that screen.
Mat4 ViewProjection(const CameraView& camera, int screenWidth, int screenHeight);

// A world point on the screen: x, y in pixels (y up from the bottom left), z the distance
// in front of the camera in metres (negative behind it).
Vec3 WorldToScreenPoint(const CameraView& camera, int screenWidth, int screenHeight, Vec3 world);
// The ray from the camera through a screen point (pixels, y up), starting on the near plane.
Ray ScreenPointToRay(const CameraView& camera, int screenWidth, int screenHeight, Vec2 screenPoint);
// A world point in the viewport's own 0..1 units (z as above).
Vec3 WorldToViewportPoint(const CameraView& camera, int screenWidth, int screenHeight, Vec3 world);

// The six planes of a view volume; a point p is inside when Dot(n, p) + d >= 0 for all.
struct Frustum {
  struct Plane {
    Vec3 normal;
    float d = 0;
  };
  Plane planes[6];
  static Frustum FromViewProjection(const Mat4& viewProjection);
  bool Intersects(const Aabb& box) const;
  bool Contains(Vec3 p) const;
};

// Whether a world box is (at least partly) inside the camera's view volume.
bool IsVisible(const CameraView& camera, int screenWidth, int screenHeight, const Aabb& worldBox);

}  // namespace sky
