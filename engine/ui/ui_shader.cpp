#include "engine/ui/ui_shader.h"

namespace sky::ui_shader {

namespace {

// Positions arrive in screen units, y down; u_screen is the size they were laid out for.
const char* kVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_colour;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_colour;
void main() {
  vec2 ndc = vec2(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0);
  gl_Position = vec4(ndc, 0.0, 1.0);
  v_uv = a_uv;
  v_colour = a_colour;
}
)";

const char* kFragment = R"(
in vec2 v_uv;
in vec4 v_colour;
uniform sampler2D u_texture;
layout(location = 0) out vec4 o_colour;
void main() {
  o_colour = texture(u_texture, v_uv) * v_colour;
}
)";

}  // namespace

const gl::ShaderSources& UiShader() {
  static const gl::ShaderSources sources{"ui", kVertex, kFragment};
  return sources;
}

}  // namespace sky::ui_shader
