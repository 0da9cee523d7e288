// The renderer's GLSL, kept to what GLSL 3.30 core and GLSL ES 3.00 share: explicit
// attribute and output locations, in/out, texture(), no uniform blocks, constant-bounded
// loops. The lighting here is lighting.cpp's ShadeLit and FogFactor(FogTerms).
//
// Meshes have three programs built from one source. Most draws take the vertex-lit one: sun
// and ambient light per vertex (exact on flat faces, which is most of the city) and only fog
// per pixel; its fragment work is a few operations, which is what a software rasteriser
// pays for on every pixel. Draws a lamp reaches keep the sun and sky per vertex and add
// only the lamps per pixel. Double-sided draws (whose back faces need the normal turned
// per pixel) take the program that lights everything per pixel.
#include "engine/render/gl_shader.h"

#include <string>

namespace sky::gl {
namespace {

// Fog shared by the mesh and billboard passes: FogTerms, branch-free for every mode.
#define SKY_FOG_GLSL                                                                   \
  "uniform vec4 u_fog;\n" /* linear scale, linear offset, exp linear, exp square */   \
  "uniform vec3 u_fogColour;\n"                                                        \
  "float fogFactor(float d) {\n"                                                       \
  "  float ramp = clamp(d * u_fog.x + u_fog.y, 0.0, 1.0);\n"                           \
  "  return clamp(ramp * exp2(-(u_fog.z + u_fog.w * d) * d), 0.0, 1.0);\n"             \
  "}\n"

// The surface colour before light: the material's (or its blend of two) times the
// vertex colour and the instance tint.
#define SKY_MESH_UNIFORMS_GLSL \
  "uniform vec4 u_colour;\n"   \
  "uniform vec4 u_colourB;\n"  \
  "uniform float u_lerp;\n"    \
  "uniform vec3 u_emission;\n" \
  "uniform int u_lit;\n"       \
  "uniform vec3 u_toSun;\n"    \
  "uniform vec3 u_sunColour;\n" \
  "uniform vec3 u_ambientSky;\n" \
  "uniform vec3 u_ambientGround;\n" \
  "vec3 sunAndSky(vec3 n) {\n"  \
  "  return mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5) + u_sunColour * max(dot(n, u_toSun), 0.0);\n" \
  "}\n"

const char* kMeshVertexBody = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_colour;
layout(location = 3) in vec4 a_model0;
layout(location = 4) in vec4 a_model1;
layout(location = 5) in vec4 a_model2;
layout(location = 6) in vec4 a_model3;
layout(location = 7) in vec4 a_tint;
uniform mat4 u_viewProjection;
uniform vec3 u_cameraPos;
uniform float u_normalOffset;  // metres along the world normal (outline hulls), else 0
// From the camera to the point: its length is the fog distance, and it interpolates
// exactly across a triangle however large, which a distance would not.
out vec3 v_fromCamera;
#ifdef SKY_VERTEX_LIT
)" SKY_MESH_UNIFORMS_GLSL R"(
SHADING out vec4 v_shaded;
#ifdef SKY_LAMPS
SHADING out vec3 v_normal;
SHADING out vec3 v_base;  // the surface colour the lamps' light multiplies
#endif
#else
SHADING out vec3 v_normal;
SHADING out vec4 v_colour;
#endif
void main() {
  mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
  vec4 world = model * vec4(a_position, 1.0);
  // Cofactors of the linear part: the inverse transpose up to scale, so normals stay
  // right under non-uniform scale; the sign undoes mirroring.
  vec3 c0 = model[0].xyz, c1 = model[1].xyz, c2 = model[2].xyz;
  mat3 cof = mat3(cross(c1, c2), cross(c2, c0), cross(c0, c1));
  float det = dot(c0, cross(c1, c2));
  vec3 normal = cof * a_normal * (det < 0.0 ? -1.0 : 1.0);
  // Grown in world metres whatever the object's scale; a hull's normals carry, in their
  // length, how much further a corner moves so every face grows by the same amount.
  float n = length(normal);
  if (u_normalOffset != 0.0 && n > 1e-12) world.xyz += normal * (length(a_normal) * u_normalOffset / n);
  v_fromCamera = world.xyz - u_cameraPos;
#ifdef SKY_VERTEX_LIT
  vec4 base = mix(u_colour, u_colourB, u_lerp) * a_colour * a_tint;
  vec3 col = base.rgb;
  if (u_lit != 0) col *= sunAndSky(normal / max(n, 1e-12));
#ifdef SKY_LAMPS
  // Clamped only once the lamps are added, as the per-pixel model does.
  v_shaded = vec4(col + u_emission, base.a);
  v_normal = normal;
  v_base = u_lit != 0 ? base.rgb : vec3(0.0);
#else
  v_shaded = vec4(clamp(col + u_emission, 0.0, 1.0), base.a);
#endif
#else
  v_normal = normal;
  v_colour = a_colour * a_tint;
#endif
  gl_Position = u_viewProjection * world;
}
)";

const char* kMeshVertexLitFragmentBody = R"(
in vec3 v_fromCamera;
SHADING in vec4 v_shaded;
layout(location = 0) out vec4 o_colour;
)" SKY_FOG_GLSL R"(
void main() {
  o_colour = vec4(mix(u_fogColour, v_shaded.rgb, fogFactor(length(v_fromCamera))), v_shaded.a);
}
)";

const char* kMeshLampFragmentBody = R"(
const int MAX_LAMPS = 8;
in vec3 v_fromCamera;
SHADING in vec4 v_shaded;
SHADING in vec3 v_normal;
SHADING in vec3 v_base;
layout(location = 0) out vec4 o_colour;
uniform vec3 u_cameraPos;
uniform int u_lampCount;
uniform vec4 u_lampPosRange[MAX_LAMPS];
uniform vec3 u_lampColour[MAX_LAMPS];
)" SKY_FOG_GLSL R"(
void main() {
  vec3 n = normalize(v_normal);
  vec3 worldPos = v_fromCamera + u_cameraPos;
  vec3 light = vec3(0.0);
  for (int i = 0; i < MAX_LAMPS; ++i) {
    if (i >= u_lampCount) break;
    vec3 d = u_lampPosRange[i].xyz - worldPos;
    float d2 = dot(d, d);
    float r = u_lampPosRange[i].w;
    float x = clamp(1.0 - d2 / (r * r), 0.0, 1.0);
    float facing = d2 > 1e-8 ? max(dot(n, d) * inversesqrt(d2), 0.0) : 1.0;
    light += u_lampColour[i] * (x * x * facing);
  }
  vec3 col = clamp(v_shaded.rgb + v_base * light, 0.0, 1.0);
  o_colour = vec4(mix(u_fogColour, col, fogFactor(length(v_fromCamera))), v_shaded.a);
}
)";

const char* kMeshPixelLitFragmentBody = R"(
const int MAX_LAMPS = 8;
in vec3 v_fromCamera;
SHADING in vec3 v_normal;
SHADING in vec4 v_colour;
layout(location = 0) out vec4 o_colour;
uniform vec3 u_cameraPos;
uniform int u_lampCount;
uniform vec4 u_lampPosRange[MAX_LAMPS];
uniform vec3 u_lampColour[MAX_LAMPS];
)" SKY_MESH_UNIFORMS_GLSL SKY_FOG_GLSL R"(
void main() {
  vec4 base = mix(u_colour, u_colourB, u_lerp) * v_colour;
  vec3 col = base.rgb;
  if (u_lit != 0) {
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    vec3 light = sunAndSky(n);
    vec3 worldPos = v_fromCamera + u_cameraPos;
    for (int i = 0; i < MAX_LAMPS; ++i) {
      if (i >= u_lampCount) break;
      vec3 d = u_lampPosRange[i].xyz - worldPos;
      float dist = length(d);
      float x = clamp(1.0 - (dist / u_lampPosRange[i].w) * (dist / u_lampPosRange[i].w), 0.0, 1.0);
      float facing = dist > 1e-4 ? max(dot(n, d / dist), 0.0) : 1.0;
      light += u_lampColour[i] * (x * x * facing);
    }
    col = base.rgb * light;
  }
  col = clamp(col + u_emission, 0.0, 1.0);
  o_colour = vec4(mix(u_fogColour, col, fogFactor(length(v_fromCamera))), base.a);
}
)";

// The view ray through a point of the far plane is an affine function of the point's
// screen position (for perspective and orthographic views alike), so it is worked out at
// the triangle's three corners and interpolated exactly; the pixels only normalise it.
const char* kSkyVertex = R"(
uniform mat4 u_inverseViewProjection;
out vec3 v_ray;
void main() {
  // One triangle over the whole viewport.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 a = u_inverseViewProjection * vec4(p, -1.0, 1.0);
  vec4 b = u_inverseViewProjection * vec4(p, 1.0, 1.0);
  v_ray = b.xyz / b.w - a.xyz / a.w;
  gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: behind everything drawn
}
)";

const char* kSkyFragment = R"(
in vec3 v_ray;
layout(location = 0) out vec4 o_colour;
uniform vec3 u_top;
uniform vec3 u_horizon;
uniform vec3 u_bottom;
uniform float u_sharpness;
uniform vec3 u_toSun;
uniform vec3 u_sunColour;
uniform int u_fogMode;
uniform vec3 u_fogColour;
void main() {
  vec3 dir = normalize(v_ray);
  float t = pow(abs(dir.y), 1.0 / max(u_sharpness, 0.05));
  vec3 col = dir.y >= 0.0 ? mix(u_horizon, u_top, t) : mix(u_horizon, u_bottom, t);
  if (u_fogMode != 0) {
    float h = 1.0 - abs(dir.y);
    h *= h;
    h *= h;
    col = mix(col, u_fogColour, h * h);  // (1 - |y|)^8
  }
  // The sun's disc and glow share one logarithm.
  float s = log2(max(dot(dir, u_toSun), 1e-6));
  col += u_sunColour * (exp2(900.0 * s) * 1.5 + exp2(24.0 * s) * 0.18);
  o_colour = vec4(clamp(col, 0.0, 1.0), 1.0);
}
)";

const char* kBillboardVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_colour;
uniform mat4 u_viewProjection;
out vec2 v_uv;
out vec4 v_colour;
out vec3 v_worldPos;
void main() {
  v_uv = a_uv;
  v_colour = a_colour;
  v_worldPos = a_position;
  gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

const char* kBillboardFragment = R"(
in vec2 v_uv;
in vec4 v_colour;
in vec3 v_worldPos;
layout(location = 0) out vec4 o_colour;
uniform int u_shape;     // 0 soft round particle, 1 ribbon with soft sides
uniform int u_additive;
uniform vec3 u_cameraPos;
)" SKY_FOG_GLSL R"(
void main() {
  float a;
  if (u_shape == 0) {
    float r = length(v_uv * 2.0 - 1.0);
    a = 1.0 - smoothstep(0.35, 1.0, r);
  } else {
    a = 1.0 - smoothstep(0.6, 1.0, abs(v_uv.x * 2.0 - 1.0));
  }
  vec4 c = vec4(v_colour.rgb, v_colour.a * a);
  float f = fogFactor(length(v_worldPos - u_cameraPos));
  if (u_additive != 0) c.a *= f; else c.rgb = mix(u_fogColour, c.rgb, f);
  if (c.a <= 0.002) discard;
  o_colour = c;
}
)";

const char* kBlitVertex = R"(
out vec2 v_uv;
void main() {
  vec2 p = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
  v_uv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kBlitFragment = R"(
in vec2 v_uv;
layout(location = 0) out vec4 o_colour;
uniform sampler2D u_texture;
void main() { o_colour = vec4(texture(u_texture, v_uv).rgb, 1.0); }
)";

}  // namespace

const ShaderSources& MeshShader(MeshLighting lighting, bool flat) {
  // SHADING qualifies what carries the surface's shade: blended across a triangle, or
  // taken whole from its last vertex on flat meshes (flat_mesh.h).
  struct Variant {
    std::string vertex, fragment;
    ShaderSources sources;
    Variant(const char* name, MeshLighting lighting, bool flatShade) {
      const bool vertexLit = lighting != MeshLighting::PerPixel;
      const bool lamps = lighting == MeshLighting::VertexWithLamps;
      const std::string defines = std::string(vertexLit ? "#define SKY_VERTEX_LIT\n" : "") +
                                  (lamps ? "#define SKY_LAMPS\n" : "") +
                                  (flatShade ? "#define SHADING flat\n" : "#define SHADING\n");
      vertex = defines + kMeshVertexBody;
      fragment = defines + (lamps ? kMeshLampFragmentBody
                                  : vertexLit ? kMeshVertexLitFragmentBody : kMeshPixelLitFragmentBody);
      sources = {name, vertex.c_str(), fragment.c_str()};
    }
  };
  static const Variant variants[6] = {{"mesh (vertex-lit)", MeshLighting::PerVertex, false},
                                      {"mesh (vertex-lit, flat)", MeshLighting::PerVertex, true},
                                      {"mesh (vertex-lit, lamps)", MeshLighting::VertexWithLamps, false},
                                      {"mesh (vertex-lit, lamps, flat)", MeshLighting::VertexWithLamps, true},
                                      {"mesh (pixel-lit)", MeshLighting::PerPixel, false},
                                      {"mesh (pixel-lit, flat)", MeshLighting::PerPixel, true}};
  return variants[static_cast<int>(lighting) * 2 + (flat ? 1 : 0)].sources;
}
const ShaderSources& SkyShader() {
  static const ShaderSources s{"sky", kSkyVertex, kSkyFragment};
  return s;
}
const ShaderSources& BillboardShader() {
  static const ShaderSources s{"billboard", kBillboardVertex, kBillboardFragment};
  return s;
}
const ShaderSources& BlitShader() {
  static const ShaderSources s{"blit", kBlitVertex, kBlitFragment};
  return s;
}

}  // namespace sky::gl
