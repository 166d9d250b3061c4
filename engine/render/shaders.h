#pragma once
// The renderer's GLSL, written once for both OpenGL 3.3 core and OpenGL ES
// 3.0: the sources start after the #version line, which gpu.cpp puts in
// front with the variant's #defines.
namespace engine::shaders {

// Lit surfaces. Variant defines: TEXTURE, DETAIL, EMISSION, UNLIT, GRID, SHADOWS.
extern const char* const kSurfaceVertex;
extern const char* const kSurfaceFragment;
// Depth only, into the sun's shadow map.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
// The sky behind everything, from a full-screen triangle. Define: TEXTURE.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// Particles: soft round billboards, blended, in the fog.
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
// The 2D interface: coloured, textured, text and round shapes in one batch.
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace engine::shaders
