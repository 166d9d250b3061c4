#pragma once
// The OpenGL entry points the renderer uses, loaded at run time through the
// window's proc-address function: no GL library is linked, so the same code
// runs on desktop OpenGL 3.3 core and on OpenGL ES 3.0, which share every
// function listed here. Only engine/render and engine/platform include this.
//
// The pointers carry the usual GL names inside engine::gl, so render code
// reads like plain GL after `using namespace engine::gl;`.
#include <GL/glcorearb.h>

namespace engine::gl {

#define RH_GL_FUNCTIONS(X)                                         \
  X(PFNGLGETSTRINGPROC, glGetString)                               \
  X(PFNGLGETINTEGERVPROC, glGetIntegerv)                           \
  X(PFNGLGETERRORPROC, glGetError)                                 \
  X(PFNGLCLEARPROC, glClear)                                       \
  X(PFNGLCLEARCOLORPROC, glClearColor)                             \
  X(PFNGLVIEWPORTPROC, glViewport)                                 \
  X(PFNGLSCISSORPROC, glScissor)                                   \
  X(PFNGLENABLEPROC, glEnable)                                     \
  X(PFNGLDISABLEPROC, glDisable)                                   \
  X(PFNGLBLENDFUNCSEPARATEPROC, glBlendFuncSeparate)               \
  X(PFNGLDEPTHMASKPROC, glDepthMask)                               \
  X(PFNGLDEPTHFUNCPROC, glDepthFunc)                               \
  X(PFNGLCOLORMASKPROC, glColorMask)                               \
  X(PFNGLCULLFACEPROC, glCullFace)                                 \
  X(PFNGLFRONTFACEPROC, glFrontFace)                               \
  X(PFNGLPOLYGONOFFSETPROC, glPolygonOffset)                       \
  X(PFNGLPIXELSTOREIPROC, glPixelStorei)                           \
  X(PFNGLREADPIXELSPROC, glReadPixels)                             \
  X(PFNGLREADBUFFERPROC, glReadBuffer)                             \
  X(PFNGLDRAWBUFFERSPROC, glDrawBuffers)                           \
  X(PFNGLCREATESHADERPROC, glCreateShader)                         \
  X(PFNGLSHADERSOURCEPROC, glShaderSource)                         \
  X(PFNGLCOMPILESHADERPROC, glCompileShader)                       \
  X(PFNGLGETSHADERIVPROC, glGetShaderiv)                           \
  X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)                 \
  X(PFNGLDELETESHADERPROC, glDeleteShader)                         \
  X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                       \
  X(PFNGLATTACHSHADERPROC, glAttachShader)                         \
  X(PFNGLLINKPROGRAMPROC, glLinkProgram)                           \
  X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                         \
  X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)               \
  X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                       \
  X(PFNGLUSEPROGRAMPROC, glUseProgram)                             \
  X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)             \
  X(PFNGLUNIFORM1IPROC, glUniform1i)                               \
  X(PFNGLUNIFORM1FPROC, glUniform1f)                               \
  X(PFNGLUNIFORM2FPROC, glUniform2f)                               \
  X(PFNGLUNIFORM3FPROC, glUniform3f)                               \
  X(PFNGLUNIFORM4FPROC, glUniform4f)                               \
  X(PFNGLUNIFORM4FVPROC, glUniform4fv)                             \
  X(PFNGLUNIFORMMATRIX3FVPROC, glUniformMatrix3fv)                 \
  X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv)                 \
  X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays)                   \
  X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)                   \
  X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays)             \
  X(PFNGLGENBUFFERSPROC, glGenBuffers)                             \
  X(PFNGLBINDBUFFERPROC, glBindBuffer)                             \
  X(PFNGLBUFFERDATAPROC, glBufferData)                             \
  X(PFNGLBUFFERSUBDATAPROC, glBufferSubData)                       \
  X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                       \
  X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)           \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray)   \
  X(PFNGLDRAWELEMENTSPROC, glDrawElements)                         \
  X(PFNGLDRAWELEMENTSINSTANCEDPROC, glDrawElementsInstanced)       \
  X(PFNGLVERTEXATTRIBDIVISORPROC, glVertexAttribDivisor)           \
  X(PFNGLDRAWARRAYSPROC, glDrawArrays)                             \
  X(PFNGLGENTEXTURESPROC, glGenTextures)                           \
  X(PFNGLBINDTEXTUREPROC, glBindTexture)                           \
  X(PFNGLCOPYTEXSUBIMAGE2DPROC, glCopyTexSubImage2D)               \
  X(PFNGLACTIVETEXTUREPROC, glActiveTexture)                       \
  X(PFNGLTEXIMAGE2DPROC, glTexImage2D)                             \
  X(PFNGLTEXPARAMETERIPROC, glTexParameteri)                       \
  X(PFNGLGENERATEMIPMAPPROC, glGenerateMipmap)                     \
  X(PFNGLDELETETEXTURESPROC, glDeleteTextures)                     \
  X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers)                   \
  X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)                   \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, glFramebufferTexture2D)         \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus)     \
  X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers)             \
  X(PFNGLBLITFRAMEBUFFERPROC, glBlitFramebuffer)

#define RH_GL_DECLARE(type, name) extern type name;
RH_GL_FUNCTIONS(RH_GL_DECLARE)
#undef RH_GL_DECLARE

// Finds a GL function by name in the current context; nullptr when absent.
using ProcAddress = void* (*)(const char* name);

// Loads every function above from the current context. False, naming the
// first function that is missing in `missing`, when one cannot be found.
bool load_functions(ProcAddress get, const char** missing);

}  // namespace engine::gl
