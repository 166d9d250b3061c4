#pragma once
// SceneRenderer: the 3D world as the active camera sees it, from what
// RenderFrame gathered (render_frame.h).
//
// One frame:
//   1. gather the frame (camera, lights, settings, draws, particles);
//   2. the sun's shadow map, from the opaque draws that cast shadows, over a
//      square around what the camera looks at;
//   3. the sky; the ground plane; the opaque draws;
//   4. the transparent draws, back to front, blended; then the particles, as
//      soft billboards facing the camera, fading out over their lifetime.
// Buffers are sized by the first frames and reused: a steady frame allocates
// nothing.
#include <array>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/gl.h"
#include "engine/render/mesh_data.h"
#include "engine/render/render_frame.h"
#include "engine/render/texture_cache.h"

namespace engine {

class RenderAssets;

class SceneRenderer {
 public:
  static constexpr int kShadowMapSize = 2048;    // texels a side
  static constexpr float kShadowRadiusM = 40.f;  // half the side of the shadowed square

  // Needs a current GL context. False with a reason in `error`.
  bool begin_gpu(bool gles, Log& log, TextureCache& textures, RenderAssets* assets, std::string& error);
  void end_gpu();

  // Draws the world into the default framebuffer of `screen` pixels.
  void draw(const World& world, const Vec2& screen);

  // The #defines of a shader variant (render_frame.h).
  static std::string defines_of(uint32_t variant);

 private:
  struct SurfaceProgram {
    GLuint id = 0;
    bool tried = false;  // built once; a failure is logged once
    uint64_t frame = 0;  // the frame whose shared uniforms it holds
    GLint model, normal_matrix, view_proj, color, shadow_matrix, shadow_strength, shadow_texel, normal_offset,
        sun_direction, sun_color, ambient, point_count, point_position, point_color, camera_position, fog;
  };
  struct SkyProgram {
    GLuint id = 0;
    GLint inverse_view_proj, top, bottom, sun_direction, sun_color;
  };
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei index_count = 0;
  };
  struct MaterialTextures {
    uint32_t revision = ~0u;
    GLuint main = 0, detail = 0, emission = 0;
  };
  struct ParticleVertex {
    Vec3 position;
    Vec2 corner;
    Vec4 color;
  };

  SurfaceProgram* surface_program(uint32_t variant);
  const MaterialTextures& material_textures(int material);
  void draw_shadow_map(const glm::mat4& light_view_proj);
  void draw_sky();
  void draw_surface(const RenderDraw& d);
  void use_frame_uniforms(SurfaceProgram& p);
  void draw_particles();

  bool gles_ = false;
  Log* log_ = nullptr;
  TextureCache* textures_ = nullptr;
  RenderAssets* assets_ = nullptr;

  std::array<GpuMesh, kBuiltinMeshCount> meshes_{};
  std::array<SurfaceProgram, kVariantCount> surfaces_{};
  SurfaceProgram* current_ = nullptr;
  std::array<SkyProgram, 2> skies_{};  // gradient, panorama
  GLuint shadow_program_ = 0;
  GLint shadow_model_ = -1, shadow_view_proj_ = -1;
  GLuint shadow_fbo_ = 0, shadow_map_ = 0;
  GLuint empty_vao_ = 0;
  GLuint particle_program_ = 0;
  GLint particle_view_proj_ = -1, particle_camera_ = -1, particle_fog_ = -1;
  GLuint particle_vao_ = 0, particle_vbo_ = 0;
  size_t particle_capacity_ = 0;  // vertices the buffer holds
  std::vector<MaterialTextures> material_textures_;
  std::vector<ParticleVertex> particle_vertices_;

  // This frame.
  RenderFrame frame_;
  uint64_t frame_number_ = 0;
  glm::mat4 shadow_matrix_{1.f};
  bool shadows_on_ = false;
  std::array<Vec4, Light::kMaxPointLights> point_positions_{};
  std::array<Vec4, Light::kMaxPointLights> point_colors_{};
};

}  // namespace engine
