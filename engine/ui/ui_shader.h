// Engine-internal: the UI shader's GLSL bodies, written once for GLSL 3.30 core and
// GLSL ES 3.00 (the renderer's program builder puts the version line in front).
#pragma once

#include "engine/render/gl_shader.h"

namespace sky::ui_shader {

const gl::ShaderSources& UiShader();

}  // namespace sky::ui_shader
