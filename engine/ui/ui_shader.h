// Engine-internal: the UI shader's GLSL, one source for GLSL 3.30 core and GLSL ES 3.00.
#pragma once

#include <string>

namespace sky::ui_shader {

// The full vertex and fragment sources for desktop GL (es = false) or GL ES.
std::string VertexSource(bool es);
std::string FragmentSource(bool es);

}  // namespace sky::ui_shader
