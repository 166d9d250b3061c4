#pragma once
// SceneRenderer: the 3D world as the active camera sees it, from what
// RenderFrame gathered (render_frame.h).
//
// One frame (prepare() does 1 and 2, draw() 3 and 4):
//   1. gather the frame (camera, lights, settings, draws, particles);
//   2. the sun's shadow map, from the opaque draws that cast shadows, over a
//      square around what the camera looks at (none when nothing casts, or
//      while shadows are switched off: set_shadows_allowed);
//      each pass skips the draws whose bounding sphere is outside its view;
//   3. the opaque draws; the ground plane; the sky where nothing covers it;
//   4. the transparent draws, back to front, blended; then the particles, as
//      soft billboards facing the camera, fading out over their lifetime.
// Buffers are sized by the first frames and reused: a steady frame allocates
// nothing.
//
// At a render scale below 1 the 3D view is drawn into an offscreen target of
// that fraction of the screen (view_size_for) and stretched over the screen,
// so the interface drawn after it stays sharp; where offscreen targets are
// not supported it is drawn at full size.
//
// The mini-map's view (draw_map) is a second, cheap pass over the same
// gathered frame: straight down from above the map's centre, orthographic,
// into a small offscreen target; the ground and the opaque and transparent
// draws over the map's square, lit by the sun without shadows or fog.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/gl.h"
#include "engine/render/mesh_data.h"
#include "engine/render/model_data.h"
#include "engine/render/render_frame.h"
#include "engine/render/texture_cache.h"
#include "engine/render/view_volume.h"
#include "engine/ui/draw_list.h"

namespace engine {

class RenderAssets;

class SceneRenderer {
 public:
  static constexpr int kShadowMapSize = 1024;    // texels a side
  static constexpr float kShadowRadiusM = 40.f;  // half the side of the shadowed square
  static constexpr int kMapTargetSize = 256;     // texels a side of the mini-map's picture
  // The map's lighting and grid are seen from this far above its centre:
  // high enough that the sun's highlight falls off the map.
  static constexpr float kMapEyeHeightM = 100.f;

  // Needs a current GL context. False with a reason in `error`.
  bool begin_gpu(bool gles, Log& log, TextureCache& textures, RenderAssets* assets, std::string& error);
  void end_gpu();

  // One frame: prepare() gathers the world for a screen of `screen` pixels
  // and draws the sun's shadow map; then draw_map() if a map shows, and
  // draw(). The map goes first: a software renderer then keeps the main view
  // and the interface over it in one pass over the screen's tiles, where a
  // map drawn between them would split it in two and stall on the map.
  void prepare(const World& world, const Vec2& screen);
  // Draws the prepared world into the default framebuffer of `screen`
  // pixels, the 3D view at `render_scale` of its size (see above). Leaves
  // the default framebuffer bound at `screen`.
  void draw(const Vec2& screen, float render_scale = 1.f);
  // Whether the sun casts shadows at all (a setting of the player's); on by default.
  void set_shadows_allowed(bool allowed) { shadows_allowed_ = allowed; }
  bool shadows_allowed() const { return shadows_allowed_; }
  // Shadows drawn in the last prepared frame.
  bool shadows_drawn() const { return shadows_on_; }

  static constexpr float kMinRenderScale = 0.5f;
  // The pixels the 3D view is drawn at on a screen of `screen` pixels at
  // `render_scale` (clamped to kMinRenderScale..1): whole pixels, at least one.
  static Vec2 view_size_for(const Vec2& screen, float render_scale);
  // Draws the prepared world as `view`'s map sees it, into the map target;
  // returns its colour texture (0 where offscreen targets are not
  // supported). Leaves the default framebuffer bound at `screen`.
  GLuint draw_map(const MapView& view, const Vec2& screen);

  // The textures of every material are asked for again at their next draw
  // (the catalogue was read again).
  void forget_material_textures() { material_textures_.clear(); }

  // Of the prepared frame: the draws inside the camera's view whose object `belongs`.
  size_t draws_in_view(const std::function<bool(const GameObject&)>& belongs) const;

  // The #defines of a shader variant (render_frame.h).
  static std::string defines_of(uint32_t variant);

 private:
  struct SurfaceProgram {
    GLuint id = 0;
    bool tried = false;  // built once; a failure is logged once
    uint64_t pass = 0;  // the pass whose shared uniforms it holds
    GLint view_proj, shadow_matrix, normal_offset, shadow_texel,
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
  // A catalogue model, uploaded at the first frame that has it.
  struct GpuModel {
    bool uploaded = false;
    GpuMesh mesh;
    std::vector<GLuint> images;  // ModelData::images'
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

  static GpuMesh upload_mesh(const MeshData& data);
  static void delete_mesh(GpuMesh& mesh);
  GpuModel& gpu_model(int index);
  // Draws go to the GPU as instanced runs: one draw call for each run of
  // draws in a row with the same mesh (at the same detail) and look, each
  // draw an instance with its own place and colour. A software renderer pays
  // per call about what it pays for a few hundred vertices.
  static constexpr GLuint kInstanceAttribute = 3;       // the first of them (shaders.cpp)
  static constexpr GLuint kInstanceAttributeCount = 8;  // model (4), normal matrix (3), colour
  struct Instance {
    glm::mat4 model;
    glm::mat3 normal_matrix;
    Vec4 color;
  };
  struct DrawRun {
    RenderDraw look;   // the run's first draw
    uint32_t variant;  // its shader variant in this pass
    int detail;
    uint32_t first, count;  // its instances
  };
  struct MeshRange {
    GLuint vao;
    GLsizei index_count;
    uint32_t first_index;
  };
  struct Caster {
    const RenderDraw* draw;
    int detail;
  };
  // The triangles of the draw's mesh (a model's: the surface's) at `detail`
  // (a round built-in mesh's; the detail its size in this pass needs).
  MeshRange mesh_range(const RenderDraw& d, int detail);
  uint32_t surface_variant(const RenderDraw& d) const;
  void begin_runs();
  // Adds `d` to the last run when it shows alike (`shape_only`: only its
  // triangles matter, as for the shadow map), else starts a run with it.
  void add_instance(const RenderDraw& d, int detail, bool shape_only);
  // Uploads the instances and draws the runs (`shape_only`: with the
  // program already in use, no look of their own).
  void draw_runs(bool shape_only);
  // The draws in `view`, in their order, then the ground under `ground_at` if given.
  void draw_list(const std::vector<RenderDraw>& draws, const ViewVolume& view, const Vec3* ground_at);
  // The run's shader and pictures; false when no shader builds for it.
  bool use_look(const DrawRun& r);
  float world_radius(const RenderDraw& d) const;
  int detail_of(const RenderDraw& d) const;
  SurfaceProgram* surface_program(uint32_t variant);
  const MaterialTextures& material_textures(int material);
  void draw_shadow_map(const glm::mat4& light_view_proj);
  void draw_sky();
  bool begin_map_target();
  // The offscreen target of the 3D view at `size` pixels; false where it cannot be made.
  bool begin_view_target(const Vec2& size);
  RenderDraw ground_draw(const Vec3& around) const;
  bool in_view(const RenderDraw& d, const ViewVolume& view) const;
  void use_frame_uniforms(SurfaceProgram& p);
  void draw_particles();

  bool gles_ = false;
  Log* log_ = nullptr;
  TextureCache* textures_ = nullptr;
  RenderAssets* assets_ = nullptr;

  std::array<std::array<GpuMesh, kMeshDetailLevels>, kBuiltinMeshCount> meshes_{};  // by kind, then detail
  std::array<float, kBuiltinMeshCount> mesh_radius_{};  // metres from its origin to its farthest vertex
  std::vector<GpuModel> models_;                         // by RenderAssets' model index
  std::array<SurfaceProgram, kVariantCount> surfaces_{};
  SurfaceProgram* current_ = nullptr;
  std::array<SkyProgram, 2> skies_{};  // gradient, panorama
  GLuint shadow_program_ = 0;
  GLint shadow_view_proj_ = -1;
  GLuint shadow_fbo_ = 0, shadow_map_ = 0;
  GLuint empty_vao_ = 0;
  GLuint particle_program_ = 0;
  GLint particle_view_proj_ = -1, particle_camera_ = -1, particle_fog_ = -1;
  GLuint particle_vao_ = 0, particle_vbo_ = 0;
  size_t particle_capacity_ = 0;  // vertices the buffer holds
  std::vector<MaterialTextures> material_textures_;
  GLuint instance_vbo_ = 0;
  std::vector<Instance> instances_;  // this run list's, by run
  std::vector<DrawRun> runs_;
  std::vector<Caster> casters_;
  std::vector<ParticleVertex> particle_vertices_;

  GLuint map_fbo_ = 0, map_color_ = 0, map_depth_ = 0;
  GLuint map_shown_ = 0;  // the map's picture as the interface shows it (draw_map)
  bool map_tried_ = false;  // the map target was made once (or failed once)

  GLuint view_fbo_ = 0, view_color_ = 0, view_depth_ = 0;
  Vec2 view_target_size_{0.f};  // pixels of the view target's textures
  bool view_failed_ = false;    // offscreen targets are not supported: full size only
  bool shadows_allowed_ = true;

  // This frame.
  RenderFrame frame_;
  // This pass (the main view or the map's): what the surfaces are seen from.
  uint64_t pass_number_ = 0;
  glm::mat4 pass_view_proj_{1.f};
  Vec3 pass_eye_{0.f};
  Vec4 pass_fog_{0.f};
  // Pixels a metre covers: at a metre from the eye when the pass looks in
  // perspective, everywhere when it looks straight (the map, the shadow map).
  float pass_pixels_per_m_ = 1.f;
  bool pass_perspective_ = true;
  int pass_detail_bias_ = 0;  // levels coarser than the pixels ask for
  glm::mat4 shadow_matrix_{1.f};
  ViewVolume shadow_volume_;  // what the shadow map covers, this frame
  bool shadows_on_ = false;
  std::array<Vec4, Light::kMaxPointLights> point_positions_{};
  std::array<Vec4, Light::kMaxPointLights> point_colors_{};
};

}  // namespace engine
