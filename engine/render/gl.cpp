/*
 * Defines the GL function pointers, null until load_functions() fills them from the same macro
 * list, so definition and lookup can't get out of step.
 */
#include "engine/render/gl.h"

namespace engine::gl {

#define RH_GL_DEFINE(type, name) type name = nullptr;
RH_GL_FUNCTIONS(RH_GL_DEFINE)
#undef RH_GL_DEFINE

bool load_functions(ProcAddress get, const char** missing) {
  // A missing function doesn't end the lookup; only the first one's name is reported.
  bool complete = true;
#define RH_GL_LOAD(type, name)                                 \
  name = reinterpret_cast<type>(get(#name));                   \
  if (!name && complete) {                                     \
    complete = false;                                          \
    if (missing) *missing = #name;                             \
  }
  RH_GL_FUNCTIONS(RH_GL_LOAD)
#undef RH_GL_LOAD
  return complete;
}

}  // namespace engine::gl
