/*
 * Turns two GLSL bodies into a linked program for the current context. build_program sends each
 * stage through compile, which puts the version line, precision statements and defines before the
 * body, then links both. A failed step deletes the GL objects made so far, leaves the driver's log
 * in the error string and returns 0.
 */
#include "engine/render/gpu.h"

#include <vector>

namespace engine::gpu {

using namespace gl;

namespace {

// Desktop GLSL 3.30 accepts precision statements and ignores them, so both
// headers differ only in the version line.
constexpr const char* kDesktopHeader = "#version 330 core\n";
constexpr const char* kEsHeader = "#version 300 es\n";
// GLSL ES gives fragment shaders no default float precision and sampler2DShadow none at all, so
// shaders using them would not compile there without these.
constexpr const char* kPrecision =
    "precision highp float;\nprecision highp int;\nprecision highp sampler2D;\nprecision highp sampler2DShadow;\n";

std::string info_log(GLuint object, bool program) {
  GLint length = 0;
  if (program) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // Holds at least one zero character, so the text is terminated even when GL reports an empty
  // log.
  std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1), '\0');
  if (program) glGetProgramInfoLog(object, length, nullptr, text.data());
  else glGetShaderInfoLog(object, length, nullptr, text.data());
  std::string log(text.data());
  while (!log.empty() && (log.back() == '\n' || log.back() == '\r')) log.pop_back();
  return log;
}

GLuint compile(GLenum stage, bool gles, std::string_view defines, const char* body, std::string& error) {
  // The version line has to come first in the source, so defines can only follow it.
  const std::string head = std::string(gles ? kEsHeader : kDesktopHeader) + kPrecision + std::string(defines);
  const char* parts[] = {head.c_str(), body};
  const GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + info_log(shader, false);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GLuint build_program(bool gles, std::string_view defines, const char* vertex, const char* fragment,
                     std::string& error) {
  const GLuint vs = compile(GL_VERTEX_SHADER, gles, defines, vertex, error);
  if (!vs) return 0;
  const GLuint fs = compile(GL_FRAGMENT_SHADER, gles, defines, fragment, error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // A shader still attached is only marked for deletion and goes with the program, so the program
  // is the one object to keep.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    error = "link: " + info_log(program, true);
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

}  // namespace engine::gpu
