#pragma once
// Small GL helpers of the renderer: shader programs built for the context
// at hand (GLSL 3.30 core or GLSL ES 3.00) and uniform uploads.
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/render/gl.h"

namespace engine::gpu {

// Compiles and links `vertex` and `fragment` behind the #version line of the
// context and `defines` ("#define UNLIT\n..."). Returns the program, or 0
// with the compiler's log in `error`.
GLuint build_program(bool gles, std::string_view defines, const char* vertex, const char* fragment,
                     std::string& error);

inline void set(GLint at, float v) { gl::glUniform1f(at, v); }
inline void set(GLint at, int v) { gl::glUniform1i(at, v); }
inline void set(GLint at, const Vec2& v) { gl::glUniform2f(at, v.x, v.y); }
inline void set(GLint at, const Vec3& v) { gl::glUniform3f(at, v.x, v.y, v.z); }
inline void set(GLint at, const Vec4& v) { gl::glUniform4f(at, v.x, v.y, v.z, v.w); }
inline void set(GLint at, const glm::mat3& m) { gl::glUniformMatrix3fv(at, 1, GL_FALSE, &m[0][0]); }
inline void set(GLint at, const glm::mat4& m) { gl::glUniformMatrix4fv(at, 1, GL_FALSE, &m[0][0]); }

}  // namespace engine::gpu
