// Engine-internal: GLSL programs. Shader sources are written once in the subset common to
// GLSL 3.30 core and GLSL ES 3.00; the version line (and ES precision) is put in front
// for the context at hand. Include only from the engine's GL drawers (the renderer's and
// the screen widgets' .cpp files); needs a current GL context.
#pragma once

#include <epoxy/gl.h>

#include <string>

namespace sky::gl {

// The lines that go before every shader's body for a desktop or an ES context.
std::string ShaderPrelude(bool es);
// The sources of the renderer's programs (bodies without the version line).
struct ShaderSources {
  const char* name;
  const char* vertex;
  const char* fragment;
};
// Meshes: sun and sky light per vertex with fog per pixel; the same with the lamps added
// per pixel; or everything per pixel (double-sided faces). `flat` for meshes whose
// triangles take their shade from their last vertex (flat_mesh.h).
enum class MeshLighting { PerVertex, VertexWithLamps, PerPixel };
const ShaderSources& MeshShader(MeshLighting lighting, bool flat);
const ShaderSources& SkyShader();
const ShaderSources& BillboardShader();
const ShaderSources& BlitShader();

// Compiles and links; 0 (with the compiler's log) on failure.
GLuint BuildProgram(const ShaderSources& sources, bool es);

}  // namespace sky::gl
