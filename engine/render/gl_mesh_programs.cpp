/*
 * Builds the mesh shader programs and fills their uniforms. Build comes first, then SetCamera for
 * each camera, then for a draw the chosen program is put in use and given its material and lamps.
 * Uniform values belong to a program and stay until overwritten, so camera values go to all the
 * programs and SetMaterial writes every material uniform, even those a material does not use.
 */
#include "engine/render/gl_mesh_programs.h"

#include <algorithm>

#include "engine/math/mathf.h"
#include "engine/render/gl_shader.h"

namespace sky::gl {

namespace {

// The values must follow the field order of MeshProgram: the locations share one type, so a
// swapped pair would still compile. A uniform the linked program lacks yields -1, which glUniform
// calls ignore.
MeshProgram LookUp(GLuint p) {
  auto u = [p](const char* n) { return glGetUniformLocation(p, n); };
  return {p, u("u_viewProjection"), u("u_colour"), u("u_colourB"), u("u_lerp"), u("u_emission"),
          u("u_lit"), u("u_cameraPos"), u("u_toSun"), u("u_sunColour"), u("u_ambientSky"),
          u("u_ambientGround"), u("u_lampCount"), u("u_lampPosRange"), u("u_lampColour"),
          u("u_fog"), u("u_fogColour"), u("u_normalOffset")};
}

}  // namespace

void SetRgb(GLint location, Colour c) { glUniform3f(location, c.r, c.g, c.b); }

void SetFog(GLint location, const FogTerms& t) {
  glUniform4f(location, t.linearScale, t.linearOffset, t.expLinear, t.expSquare);
}

// The GL context must still be current here. Zero ids are skipped, which covers a Build that
// stopped partway.
MeshPrograms::~MeshPrograms() {
  for (const auto& pair : programs_)
    for (const MeshProgram& p : pair)
      if (p.id) glDeleteProgram(p.id);
}

bool MeshPrograms::Build(bool es) {
  for (int flat = 0; flat < 2; ++flat) {
    for (MeshLighting lighting : {MeshLighting::PerVertex, MeshLighting::VertexWithLamps, MeshLighting::PerPixel}) {
      const GLuint id = BuildProgram(MeshShader(lighting, flat == 1), es);
      if (!id) return false;
      // The enum value is the array index, here and in Get, so MeshLighting must keep to 0..2 for
      // this table.
      programs_[static_cast<int>(lighting)][flat] = LookUp(id);
    }
  }
  return true;
}

void MeshPrograms::SetCamera(const RenderFrame& frame, const CameraView& cam, const Mat4& viewProjection) {
  // The sun's direction is the way its light travels; the shaders get the opposite, towards the
  // sun.
  const Vec3 toSun = (-frame.sun.direction).normalized();
  // The smooth vertex-lit program last, so it is the one left in use.
  for (const MeshProgram* p : {&programs_[2][0], &programs_[2][1], &programs_[1][0], &programs_[1][1],
                               &programs_[0][1], &programs_[0][0]}) {
    // glUniform calls write to the program in use, so each one must be bound before its values are
    // set.
    glUseProgram(p->id);
    glUniformMatrix4fv(p->viewProjection, 1, GL_FALSE, viewProjection.data());
    glUniform3f(p->cameraPos, cam.position.x, cam.position.y, cam.position.z);
    glUniform3f(p->toSun, toSun.x, toSun.y, toSun.z);
    SetRgb(p->sunColour, frame.sun.colour * std::max(frame.sun.intensity, 0.0f));
    SetRgb(p->ambientSky, frame.sun.ambientSky);
    SetRgb(p->ambientGround, frame.sun.ambientGround);
    SetRgb(p->fogColour, frame.fog.colour);
  }
}

void MeshPrograms::SetMaterial(const MeshProgram& p, const Material& m, const FogTerms& fog) {
  // Outside LerpColours both colours are the same and the blend is 0, so no earlier material's
  // second colour shows.
  Colour a = m.colour, b = m.shader == ShaderPath::LerpColours ? m.secondColour : m.colour;
  glUniform4f(p.colour, a.r, a.g, a.b, a.a);
  glUniform4f(p.colourB, b.r, b.g, b.b, b.a);
  glUniform1f(p.lerp, m.shader == ShaderPath::LerpColours ? Clamp01(m.GetFloat(kLerpValue)) : 0.0f);
  SetRgb(p.emission, m.emission);
  glUniform1i(p.lit, m.shader == ShaderPath::Unlit ? 0 : 1);
  glUniform1f(p.normalOffset, m.normalOffset);
  // Default terms are sent rather than nothing, since the previous material's fog would otherwise
  // remain.
  SetFog(p.fog, m.receivesFog ? fog : FogTerms{});
}

// The choice keeps pointers into `lamps`, so that vector must not change before Upload.
size_t LampChoice::Pick(const std::vector<PointLight>& lamps, const Aabb& bounds, int most) {
  chosen_.clear();
  for (const PointLight& l : lamps) {
    if (!l.enabled || l.intensity <= 0 || l.range <= 0) continue;
    const float d = bounds.DistanceTo(l.position);
    // Distance is measured to the box, so a lamp inside it counts as 0. A lamp with range 10 that
    // is 12 metres away is left out.
    if (d < l.range) chosen_.push_back({d, &l});
  }
  // Capped to what the upload arrays hold; a negative `most` gives 0.
  const size_t n = std::min<size_t>(chosen_.size(), static_cast<size_t>(std::clamp(most, 0, kMaxLampsPerDraw)));
  // Only the first n entries end up ordered, so Upload should be given no more than the returned
  // count.
  std::partial_sort(chosen_.begin(), chosen_.begin() + static_cast<std::ptrdiff_t>(n), chosen_.end(),
                    [](const auto& a, const auto& b) { return a.first < b.first; });
  return n;
}

void LampChoice::Upload(const MeshProgram& p, size_t n) {
  n = std::min(n, chosen_.size());
  for (size_t i = 0; i < n; ++i) {
    const PointLight& l = *chosen_[i].second;
    posRange_[i * 4 + 0] = l.position.x;
    posRange_[i * 4 + 1] = l.position.y;
    posRange_[i * 4 + 2] = l.position.z;
    posRange_[i * 4 + 3] = l.range;
    // Intensity is multiplied in here, so one colour per lamp is enough for the shader.
    colour_[i * 3 + 0] = l.colour.r * l.intensity;
    colour_[i * 3 + 1] = l.colour.g * l.intensity;
    colour_[i * 3 + 2] = l.colour.b * l.intensity;
  }
  glUniform1i(p.lampCount, static_cast<GLint>(n));
  // With no lamps only the count is sent, and the old array values stay in the program.
  if (n > 0) {
    glUniform4fv(p.lampPosRange, static_cast<GLsizei>(n), posRange_);
    glUniform3fv(p.lampColour, static_cast<GLsizei>(n), colour_);
  }
}

}  // namespace sky::gl
