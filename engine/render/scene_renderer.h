#pragma once
// SceneRenderer: the 3D world as the active camera sees it.
//
// One frame:
//   1. gather: one walk over the live objects collects the camera (the
//      first live Camera, as Camera::active), the sun and point lights, the
//      scene settings and the mesh renderers, with their world matrices;
//   2. the sun's shadow map, from the opaque renderers that cast shadows,
//      over a square around what the camera looks at;
//   3. the sky; the ground plane; opaque surfaces, grouped by shader
//      variant and material;
//   4. transparent surfaces, back to front from the camera; then the live
//      particle systems' particles, as soft billboards facing the camera,
//      fading out over their lifetime.
// Without a live camera the scene is seen from a default viewpoint above
// the origin, so a scene that has none yet still shows its sky and ground.
//
// Buffers are sized by the first frames and reused: a steady frame allocates
// nothing.
#include <array>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/gl.h"
#include "engine/render/light.h"
#include "engine/render/mesh_data.h"
#include "engine/render/texture_cache.h"

namespace engine {

class Camera;
class MeshRenderer;
class ParticleSystem;
class RenderAssets;
class SceneSettings;

class SceneRenderer {
 public:
  static constexpr int kShadowMapSize = 2048;   // texels a side
  static constexpr float kShadowRadiusM = 40.f; // half the side of the shadowed square

  // Needs a current GL context. False with a reason in `error`.
  bool begin_gpu(bool gles, Log& log, TextureCache& textures, RenderAssets* assets, std::string& error);
  void end_gpu();

  // Draws the world into the bound framebuffer of `screen` pixels.
  void draw(const World& world, const Vec2& screen);

  // Shader variants: the material's flags (material.h), plus these.
  enum Variant : uint32_t {
    kVariantTexture = 1u << 4,  // a main texture to sample
    kVariantGrid = 1u << 5,     // the ground's metre grid
    kVariantCount = 1u << 6,
  };
  // The #defines of a variant's shaders.
  static std::string defines_of(uint32_t variant);

 private:
  struct SurfaceProgram {
    GLuint id = 0;
    bool tried = false;  // built once; a failure is logged once
    uint64_t frame = 0;  // frame whose shared uniforms it holds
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
  struct Draw {
    glm::mat4 model;
    Vec4 color;      // the material's colour times the renderer's tint
    int mesh;        // BuiltinMesh
    int material;    // index in RenderAssets, -1 for none
    uint32_t variant;
    float depth;     // from the camera along its forward, metres
    bool casts_shadow;
    bool receives_shadow;
  };
  struct ParticleVertex {
    Vec3 position;
    Vec2 corner;
    Vec4 color;
  };
  struct PointLight {
    Vec3 position;
    Vec3 color;  // times intensity
    float range;
    float distance2;
  };
  struct FrameLights {
    Vec3 sun_direction;  // toward the sun
    Vec3 sun_color;
    bool sun_shadows;
  };

  void gather(const GameObject& object, const glm::mat4& parent);
  void add_renderer(const MeshRenderer& renderer, const glm::mat4& world);
  SurfaceProgram* surface_program(uint32_t variant);
  const MaterialTextures& material_textures(int material);
  void draw_shadow_map(const glm::mat4& light_view_proj);
  void draw_sky(const glm::mat4& view_proj, const Vec3& camera_position, const SceneSettings& settings,
                const FrameLights& lights);
  void draw_surface(const Draw& d, const SceneSettings& settings);
  void draw_list(const std::vector<Draw>& draws, const SceneSettings& settings);
  void use_frame_uniforms(SurfaceProgram& p, const SceneSettings& settings);
  void draw_particles(const SceneSettings& settings, const glm::mat4& view);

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

  // This frame.
  uint64_t frame_ = 0;
  const Camera* camera_ = nullptr;
  glm::mat4 camera_world_{1.f};
  const Light* sun_ = nullptr;
  glm::mat4 sun_world_{1.f};
  const SceneSettings* settings_ = nullptr;
  std::vector<PointLight> points_;
  std::vector<Draw> opaque_, transparent_;
  std::vector<const ParticleSystem*> particle_systems_;
  std::vector<ParticleVertex> particle_vertices_;
  glm::mat4 view_proj_{1.f};
  glm::mat4 shadow_matrix_{1.f};
  Vec3 camera_position_{0.f};
  Vec3 camera_forward_{0.f, 0.f, 1.f};
  FrameLights lights_{};
  bool shadows_on_ = false;
  std::array<Vec4, Light::kMaxPointLights> point_positions_{};
  std::array<Vec4, Light::kMaxPointLights> point_colors_{};
  int point_count_ = 0;
};

}  // namespace engine
