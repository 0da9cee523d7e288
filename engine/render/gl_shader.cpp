/*
 * Turns a vertex and fragment body into a linked GL program, putting the same prelude in front of
 * both stages. Compile handles one stage and returns 0 on failure, which BuildProgram passes on to
 * its caller after deleting whatever it had created.
 */
#include "engine/render/gl_shader.h"

#include <vector>

#include "engine/core/log.h"

namespace sky::gl {
namespace {

GLuint Compile(GLenum stage, const std::string& text, const char* name) {
  GLuint s = glCreateShader(stage);
  const char* src = text.c_str();
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // At least one zeroed byte, so info.data() is a valid empty string even when the driver
    // reports a log length of 0.
    std::vector<char> info(static_cast<size_t>(len > 1 ? len : 1));
    glGetShaderInfoLog(s, static_cast<GLsizei>(info.size()), nullptr, info.data());
    log::Error(std::string("shader '") + name + "' (" + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
               ") does not compile: " + info.data());
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

std::string ShaderPrelude(bool es) {
  return es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}

GLuint BuildProgram(const ShaderSources& src, bool es) {
  std::string prelude = ShaderPrelude(es);
  GLuint vs = Compile(GL_VERTEX_SHADER, prelude + src.vertex, src.name);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, prelude + src.fragment, src.name);
  // Both stages have been compiled by now, so one run logs the errors of both.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Attached shaders are only marked for deletion here; GL frees them when the program goes.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> info(static_cast<size_t>(len > 1 ? len : 1));
    glGetProgramInfoLog(p, static_cast<GLsizei>(info.size()), nullptr, info.data());
    log::Error(std::string("shader '") + src.name + "' does not link: " + info.data());
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

}  // namespace sky::gl
