// Engine-internal: the six mesh programs (lit per vertex, per vertex with lamps per pixel,
// or per pixel, each for smooth or flat meshes; gl_shader.h) with their uniform locations, and what the renderer sets on
// them: the camera's light and fog once per camera, a material per change, the lamps
// nearest a draw. Include only from the renderer's .cpp files; needs a current GL context.
#pragma once

#include <epoxy/gl.h>

#include <utility>
#include <vector>

#include "engine/math/mat4.h"
#include "engine/render/bounds.h"
#include "engine/render/camera_view.h"
#include "engine/render/gl_shader.h"
#include "engine/render/lighting.h"
#include "engine/render/lights.h"
#include "engine/render/material.h"
#include "engine/render/quality.h"
#include "engine/render/render_frame.h"

namespace sky::gl {

struct MeshProgram {
  GLuint id = 0;
  GLint viewProjection, colour, colourB, lerp, emission, lit, cameraPos, toSun, sunColour, ambientSky,
      ambientGround, lampCount, lampPosRange, lampColour, fog, fogColour, normalOffset;
};

class MeshPrograms {
 public:
  MeshPrograms() = default;
  MeshPrograms(const MeshPrograms&) = delete;
  MeshPrograms& operator=(const MeshPrograms&) = delete;
  ~MeshPrograms();

  // Compiles all six; false (logged) if one fails.
  bool Build(bool es);
  const MeshProgram& Get(MeshLighting lighting, bool flat) const {
    return programs_[static_cast<int>(lighting)][flat ? 1 : 0];
  }
  // Gives every program the camera, the sun, the sky light and the fog colour; leaves the
  // smooth vertex-lit program in use.
  void SetCamera(const RenderFrame& frame, const CameraView& camera, const Mat4& viewProjection);
  // The material's colours, emission, path and fog (off when the material takes none) on
  // `program`, which must be in use.
  static void SetMaterial(const MeshProgram& program, const Material& material, const FogTerms& fog);

 private:
  MeshProgram programs_[3][2];  // by MeshLighting; [1]: flat meshes
};

// The lamps that light one draw: those whose range reaches its box, nearest first.
class LampChoice {
 public:
  // Chooses up to `most` lamps for `bounds`; returns how many.
  size_t Pick(const std::vector<PointLight>& lamps, const Aabb& bounds, int most);
  // Puts the chosen lamps (the first `count`) on `program`, which must be in use.
  void Upload(const MeshProgram& program, size_t count);

 private:
  std::vector<std::pair<float, const PointLight*>> chosen_;
  float posRange_[kMaxLampsPerDraw * 4];
  float colour_[kMaxLampsPerDraw * 3];
};

void SetRgb(GLint location, Colour c);
void SetFog(GLint location, const FogTerms& fog);

}  // namespace sky::gl
