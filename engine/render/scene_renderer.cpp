/*
 * Draws the gathered frame with GL: shadow map, surfaces, sky, particles and the mini-map's
 * top-down view. prepare() must run first in a frame; it gathers the draws, uploads models and
 * renders the shadow map, after which draw_map() and draw() can use the same frame. Both set the
 * pass_ fields, which steer mesh detail and shader uniforms, and send their lists through
 * draw_list(), where neighbouring draws of one look become a run and draw_runs() issues one
 * instanced call for it. Shader variants and material textures are made on first use and kept
 * until end_gpu().
 */
#include "engine/render/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <tuple>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/gpu.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_assets.h"
#include "engine/render/scene_settings.h"
#include "engine/render/shaders.h"

namespace engine {

using namespace gl;

namespace {
// The ground's edge in metres. Against a plane mesh taken as 10 m wide, ground_draw() scales by
// 2000 / 10 = 200.
constexpr float kGroundSizeM = 2000.f;
constexpr float kPlaneMeshSizeM = 10.f;
}  // namespace

// One define for each variant bit the shaders know, each on a line of its own. Variant 0 gives an
// empty string, and kVariantTexture | kVariantShadowed gives the TEXTURE and SHADOWS lines.
std::string SceneRenderer::defines_of(uint32_t variant) {
  std::string d;
  if (variant & kMaterialUnlit) d += "#define UNLIT\n";
  if (variant & kMaterialDetail) d += "#define DETAIL\n";
  if (variant & kMaterialEmission) d += "#define EMISSION\n";
  if (variant & kVariantTexture) d += "#define TEXTURE\n";
  if (variant & kVariantGrid) d += "#define GRID\n";
  if (variant & kVariantShadowed) d += "#define SHADOWS\n";
  return d;
}

// On false, the GL objects made so far remain, and the caller must call end_gpu() to free them.
// The log, the texture cache and the assets are kept by pointer and must outlive this renderer's
// use of them.
bool SceneRenderer::begin_gpu(bool gles, Log& log, TextureCache& textures, RenderAssets* assets, std::string& error) {
  gles_ = gles;
  log_ = &log;
  textures_ = &textures;
  assets_ = assets;

  for (int kind = 0; kind < kBuiltinMeshCount; ++kind) {
    for (int detail = 1; detail < kMeshDetailLevels; ++detail)
      meshes_[static_cast<size_t>(kind)][static_cast<size_t>(detail)] =
          upload_mesh(make_builtin_mesh(static_cast<BuiltinMesh>(kind), detail));
    const MeshData data = make_builtin_mesh(static_cast<BuiltinMesh>(kind));
    meshes_[static_cast<size_t>(kind)][0] = upload_mesh(data);
    // The distance of the farthest vertex from the mesh's own origin. Culling puts a sphere of
    // this size at the draw's place, so it must be measured from the origin, not from the mesh's
    // middle.
    float radius = 0.f;
    for (const MeshVertex& v : data.vertices) radius = std::max(radius, glm::length(v.position));
    mesh_radius_[static_cast<size_t>(kind)] = radius;
  }
  glBindVertexArray(0);
  // A vertex array with no attributes, for the sky: a core profile refuses to draw with none
  // bound.
  glGenVertexArrays(1, &empty_vao_);
  glGenBuffers(1, &instance_vbo_);

  shadow_program_ = gpu::build_program(gles, "", shaders::kShadowVertex, shaders::kShadowFragment, error);
  if (!shadow_program_) {
    error = "shadow shader: " + error;
    return false;
  }
  shadow_view_proj_ = glGetUniformLocation(shadow_program_, "u_view_proj");

  for (size_t i = 0; i < skies_.size(); ++i) {
    SkyProgram& sky = skies_[i];
    // Two builds of one shader: index 0 for the plain gradient, index 1 for a sky with a picture.
    // draw_sky() picks between them by that index.
    sky.id = gpu::build_program(gles, i ? "#define TEXTURE\n" : "", shaders::kSkyVertex, shaders::kSkyFragment, error);
    if (!sky.id) {
      error = "sky shader: " + error;
      return false;
    }
    // glUniform1i acts on the program in use, so the program is bound before its sampler is set to
    // unit 0.
    glUseProgram(sky.id);
    sky.inverse_view_proj = glGetUniformLocation(sky.id, "u_inverse_view_proj");
    sky.top = glGetUniformLocation(sky.id, "u_top");
    sky.bottom = glGetUniformLocation(sky.id, "u_bottom");
    sky.sun_direction = glGetUniformLocation(sky.id, "u_sun_direction");
    sky.sun_color = glGetUniformLocation(sky.id, "u_sun_color");
    glUniform1i(glGetUniformLocation(sky.id, "u_main_tex"), 0);
  }
  particle_program_ = gpu::build_program(gles, "", shaders::kParticleVertex, shaders::kParticleFragment, error);
  if (!particle_program_) {
    error = "particle shader: " + error;
    return false;
  }
  particle_view_proj_ = glGetUniformLocation(particle_program_, "u_view_proj");
  particle_camera_ = glGetUniformLocation(particle_program_, "u_camera_position");
  particle_fog_ = glGetUniformLocation(particle_program_, "u_fog");
  glGenVertexArrays(1, &particle_vao_);
  glGenBuffers(1, &particle_vbo_);
  glBindVertexArray(particle_vao_);
  glBindBuffer(GL_ARRAY_BUFFER, particle_vbo_);
  {
    // Attribute locations 0, 1 and 2 are place, corner and colour. They must agree with the
    // particle vertex shader, and the vertex array remembers them, so draw_particles() only has to
    // bind it.
    const auto stride = static_cast<GLsizei>(sizeof(ParticleVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(ParticleVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(ParticleVertex, corner)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(ParticleVertex, color)));
  }
  glBindVertexArray(0);

  // The plain surface must build: without it nothing can be drawn.
  if (!surface_program(0)) {
    error = "the surface shader does not build (see the log)";
    return false;
  }

  glGenTextures(1, &shadow_map_);
  glBindTexture(GL_TEXTURE_2D, shadow_map_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // In compare mode a sample gives the outcome of a depth test, not the depth itself. With linear
  // filtering, neighbouring outcomes can be blended, which softens the shadow's edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadow_fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_map_, 0);
  // The framebuffer has depth alone, so colour drawing and reading are switched off for it.
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    log.error("render: the shadow map is not supported here; drawing without shadows");
    glDeleteFramebuffers(1, &shadow_fbo_);
    // A zero framebuffer is what prepare() tests, so start-up goes on and the frames are drawn
    // without shadows.
    shadow_fbo_ = 0;
  }

  // Room for 2048 particles of two triangles, 12288 vertices, before the list has to grow.
  particle_vertices_.reserve(6 * 2048);
  return true;
}

SceneRenderer::GpuMesh SceneRenderer::upload_mesh(const MeshData& data) {
  GpuMesh m;
  glGenVertexArrays(1, &m.vao);
  glGenBuffers(1, &m.vbo);
  glGenBuffers(1, &m.ibo);
  // The vertex array records the index buffer and the attribute layout set while it is bound. It
  // is bound before them and released at the end, so that a later index buffer binding does not
  // land in this mesh.
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
  // One instance per draw merged into a run; draw_runs() points them at the run's first.
  for (GLuint a = kInstanceAttribute; a < kInstanceAttribute + kInstanceAttributeCount; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  m.index_count = static_cast<GLsizei>(data.indices.size());
  return m;
}

// GL ignores the name 0, so an empty mesh can be passed. Resetting the handles makes a second call
// harmless.
void SceneRenderer::delete_mesh(GpuMesh& m) {
  glDeleteBuffers(1, &m.vbo);
  glDeleteBuffers(1, &m.ibo);
  glDeleteVertexArrays(1, &m.vao);
  m = GpuMesh{};
}

// Uploads a model on its first use and returns the kept copy afterwards. Growing the list can move
// its elements, so a returned reference must not be held across a call that grows it.
SceneRenderer::GpuModel& SceneRenderer::gpu_model(int index) {
  if (models_.size() < assets_->model_count()) models_.resize(assets_->model_count());
  GpuModel& g = models_[static_cast<size_t>(index)];
  if (g.uploaded) return g;
  g.uploaded = true;
  const ModelData& data = assets_->model_at(static_cast<size_t>(index));
  g.mesh = upload_mesh(data.mesh);
  for (size_t i = 0; i < data.images.size(); ++i) {
    const ModelImage& image = data.images[i];
    // Pictures are added in the model's own order, so a surface's image number indexes this list
    // directly. The key is built from model and image numbers, for instance "model 2 image 0", as
    // these pictures have no file of their own here.
    g.images.push_back(textures_->get_pixels("model " + std::to_string(index) + " image " + std::to_string(i),
                                             image.width, image.height, image.rgba.data()));
  }
  return g;
}

// A built-in mesh is drawn whole, from the buffer of the level asked for. A model's surfaces share
// one vertex array and differ in their index range; detail has no effect on them.
SceneRenderer::MeshRange SceneRenderer::mesh_range(const RenderDraw& d, int detail) {
  if (d.model_index < 0) {
    const GpuMesh& m = meshes_[static_cast<size_t>(d.mesh)][static_cast<size_t>(detail)];
    return {m.vao, m.index_count, 0};
  }
  const GpuModel& g = gpu_model(d.model_index);
  const ModelSurface& s = assets_->model_at(static_cast<size_t>(d.model_index)).surfaces[static_cast<size_t>(d.surface)];
  return {g.mesh.vao, static_cast<GLsizei>(s.index_count), s.first_index};
}

// shadow_volume_ is refreshed only when a shadow map is drawn, so shadows_on_ has to be tested
// before it: otherwise an old volume would decide.
uint32_t SceneRenderer::surface_variant(const RenderDraw& d) const {
  // Wholly outside the shadow map's volume nothing shades it: the plain
  // variant shows it the same and costs less per pixel.
  const bool shadowed = shadows_on_ && d.receives_shadow && in_view(d, shadow_volume_);
  return d.variant | (shadowed ? kVariantShadowed : 0u);
}

void SceneRenderer::begin_runs() {
  instances_.clear();
  runs_.clear();
}

// Adds one instance and either extends the last run or opens a new one. Place and colour are
// stored per instance, so draws that differ only there still share a run. With shape_only,
// material and variant are ignored as well, since the shadow pass has one program.
void SceneRenderer::add_instance(const RenderDraw& d, int detail, bool shape_only) {
  const uint32_t variant = shape_only ? 0u : surface_variant(d);
  auto joins = [&](const DrawRun& r) {
    // Only the last run is looked at: draws in the order A, A, B, A make three runs, not two.
    // Equal draws must therefore arrive side by side, which the sorts before this see to.
    return r.detail == detail && r.look.mesh == d.mesh && r.look.model_index == d.model_index &&
           r.look.surface == d.surface && (shape_only || (r.variant == variant && r.look.material == d.material));
  };
  // The new run starts at the present size of instances_, so this has to happen before the
  // instance itself is pushed. Two draws of one look still part here if just one of them reaches
  // into the shadow map's volume.
  if (runs_.empty() || !joins(runs_.back())) runs_.push_back({d, variant, detail, static_cast<uint32_t>(instances_.size()), 0});
  ++runs_.back().count;
  // The shadow map reads only the place: no normal matrix to work out.
  instances_.push_back({d.model, shape_only ? glm::mat3(1.f) : glm::inverseTranspose(glm::mat3(d.model)), d.color});
}

// Keeps the order of the list, which the transparent draws depend on. The ground joins as the last
// instance and shares the same buffer upload.
void SceneRenderer::draw_list(const std::vector<RenderDraw>& draws, const ViewVolume& view, const Vec3* ground_at) {
  begin_runs();
  for (const RenderDraw& d : draws)
    if (in_view(d, view)) add_instance(d, detail_of(d), false);
  if (ground_at) add_instance(ground_draw(*ground_at), 0, false);
  draw_runs(false);
}

void SceneRenderer::draw_runs(bool shape_only) {
  if (runs_.empty()) return;
  // A fresh store each time: a software renderer may still be reading the last.
  glBindBuffer(GL_ARRAY_BUFFER, instance_vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)), instances_.data(),
               GL_STREAM_DRAW);
  for (const DrawRun& r : runs_) {
    // A look without a usable shader skips its own run and leaves the others. In the shadow pass
    // the caller has already bound the program.
    if (!shape_only && !use_look(r)) continue;
    // The pointers set below refer to the array buffer bound at that moment, which must still be
    // instance_vbo_. Uploading a model here would bind another one, which is why prepare() uploads
    // the models beforehand.
    const MeshRange m = mesh_range(r.look, r.detail);
    glBindVertexArray(m.vao);
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    // Byte offset of a field in the run's first instance. The plain instanced call has no starting
    // instance, so the pointers are moved instead: a run with first = 10 begins 10 *
    // sizeof(Instance) bytes in.
    auto at = [&](size_t offset) {
      return reinterpret_cast<const void*>(static_cast<uintptr_t>(r.first) * sizeof(Instance) + offset);
    };
    // A matrix attribute takes one location per column. The model matrix fills the first four
    // instance locations, the normal matrix the next three, and the colour the eighth.
    for (GLuint c = 0; c < 4; ++c)
      glVertexAttribPointer(kInstanceAttribute + c, 4, GL_FLOAT, GL_FALSE, stride,
                            at(offsetof(Instance, model) + c * sizeof(Vec4)));
    for (GLuint c = 0; c < 3; ++c)
      glVertexAttribPointer(kInstanceAttribute + 4 + c, 3, GL_FLOAT, GL_FALSE, stride,
                            at(offsetof(Instance, normal_matrix) + c * sizeof(Vec3)));
    glVertexAttribPointer(kInstanceAttribute + 7, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, color)));
    // The index offset is given in bytes: a surface whose first index is 300 starts at byte 1200.
    glDrawElementsInstanced(GL_TRIANGLES, m.index_count, GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(static_cast<uintptr_t>(m.first_index) * sizeof(uint32_t)),
                            static_cast<GLsizei>(r.count));
  }
}

// Also cleans up after a begin_gpu() that stopped halfway: names still 0 are skipped or ignored by
// GL. Handles and flags return to their starting values, so begin_gpu() can run again. The GL
// context must still be current.
void SceneRenderer::end_gpu() {
  for (auto& levels : meshes_)
    for (GpuMesh& m : levels) delete_mesh(m);
  for (GpuModel& g : models_)
    if (g.uploaded) delete_mesh(g.mesh);  // its pictures belong to the texture cache
  models_.clear();
  for (SurfaceProgram& p : surfaces_)
    if (p.id) glDeleteProgram(p.id);
  // This clears the tried flags as well, so variants that failed before are built anew after a
  // restart.
  surfaces_ = {};
  for (SkyProgram& s : skies_)
    if (s.id) glDeleteProgram(s.id);
  skies_ = {};
  if (shadow_program_) glDeleteProgram(shadow_program_);
  if (shadow_fbo_) glDeleteFramebuffers(1, &shadow_fbo_);
  if (shadow_map_) glDeleteTextures(1, &shadow_map_);
  if (map_fbo_) glDeleteFramebuffers(1, &map_fbo_);
  if (map_color_) glDeleteTextures(1, &map_color_);
  if (map_shown_) glDeleteTextures(1, &map_shown_);
  if (map_depth_) glDeleteTextures(1, &map_depth_);
  map_fbo_ = map_color_ = map_shown_ = map_depth_ = 0;
  map_tried_ = false;
  if (view_fbo_) glDeleteFramebuffers(1, &view_fbo_);
  if (view_color_) glDeleteTextures(1, &view_color_);
  if (view_depth_) glDeleteTextures(1, &view_depth_);
  view_fbo_ = view_color_ = view_depth_ = 0;
  view_target_size_ = Vec2(0.f);
  view_failed_ = false;
  if (empty_vao_) glDeleteVertexArrays(1, &empty_vao_);
  if (instance_vbo_) glDeleteBuffers(1, &instance_vbo_);
  instance_vbo_ = 0;
  if (particle_program_) glDeleteProgram(particle_program_);
  if (particle_vbo_) glDeleteBuffers(1, &particle_vbo_);
  if (particle_vao_) glDeleteVertexArrays(1, &particle_vao_);
  shadow_program_ = shadow_fbo_ = shadow_map_ = empty_vao_ = 0;
  particle_program_ = particle_vbo_ = particle_vao_ = 0;
  particle_capacity_ = 0;
  // These ids belong to the texture cache, so they are dropped here, not deleted.
  material_textures_.clear();
  current_ = nullptr;
}

// Builds a variant the first time it is asked for and returns nullptr if it does not compile. The
// tried flag is set before building, so a broken variant is compiled and logged once, not on each
// frame.
SceneRenderer::SurfaceProgram* SceneRenderer::surface_program(uint32_t variant) {
  // kVariantCount is 128, so the mask is 127 and keeps the index inside the table; bits above the
  // seven variant bits are dropped.
  SurfaceProgram& p = surfaces_[variant & (kVariantCount - 1)];
  if (p.tried) return p.id ? &p : nullptr;
  p.tried = true;
  std::string error;
  p.id = gpu::build_program(gles_, defines_of(variant), shaders::kSurfaceVertex, shaders::kSurfaceFragment, error);
  if (!p.id) {
    log_->error("render: surface shader variant " + std::to_string(variant) + ": " + error);
    return nullptr;
  }
  const GLuint id = p.id;
  auto at = [id](const char* name) { return glGetUniformLocation(id, name); };
  p.view_proj = at("u_view_proj");
  p.shadow_matrix = at("u_shadow_matrix");
  p.normal_offset = at("u_normal_offset");
  p.shadow_texel = at("u_shadow_texel");
  p.sun_direction = at("u_sun_direction");
  p.sun_color = at("u_sun_color");
  p.ambient = at("u_ambient");
  p.point_count = at("u_point_count");
  p.point_position = at("u_point_position");
  p.point_color = at("u_point_color");
  p.camera_position = at("u_camera_position");
  p.fog = at("u_fog");
  glUseProgram(id);
  // Fixed texture units: 0 to 2 are bound by use_look(), while the shadow map sits on unit 3,
  // bound once in draw().
  glUniform1i(at("u_main_tex"), 0);
  glUniform1i(at("u_detail_tex"), 1);
  glUniform1i(at("u_emission_tex"), 2);
  glUniform1i(at("u_shadow_map"), 3);
  return &p;
}

// Looks the pictures up again only when the material's revision has changed, so editing a material
// shows on its next draw. The table may grow here, which ends references returned earlier.
const SceneRenderer::MaterialTextures& SceneRenderer::material_textures(int material) {
  if (material_textures_.size() < assets_->material_count()) material_textures_.resize(assets_->material_count());
  MaterialTextures& t = material_textures_[static_cast<size_t>(material)];
  const Material& m = assets_->material_at(static_cast<size_t>(material));
  if (t.revision != m.revision()) {
    t.revision = m.revision();
    auto load = [&](std::string_view slot) {
      const std::string& name = m.texture(slot);
      // An empty slot gives 0, for which use_look() binds the white texture.
      return name.empty() ? 0u : textures_->get(assets_->texture_file(name), true);
    };
    t.main = load(Material::kMainTexture);
    t.detail = load(Material::kDetailTexture);
    t.emission = load(Material::kEmissionTexture);
  }
  return t;
}

// --- the frame -----------------------------------------------------------------

void SceneRenderer::prepare(const World& world, const Vec2& screen) {
  // The catalogue's models go up once, before any pass has set its state.
  if (assets_)
    for (size_t i = 0; i < assets_->model_count(); ++i) gpu_model(static_cast<int>(i));
  frame_.gather(world, assets_, screen.y > 0.f ? screen.x / screen.y : 1.f);

  const int points = frame_.point_count();
  for (int i = 0; i < points; ++i) {
    const RenderPointLight& p = frame_.point_lights()[static_cast<size_t>(i)];
    // The range is kept above zero because its inverse square goes to the shader in w: a range of
    // 4 m gives 0.0625, and a range of 0 counts as 0.01 m and gives 10000.
    const float range = std::max(p.range, 0.01f);
    point_positions_[static_cast<size_t>(i)] = Vec4(p.position, 1.f / (range * range));
    point_colors_[static_cast<size_t>(i)] = Vec4(p.color, 1.f);
  }

  // The shadow map: a square around what the camera looks at, snapped to
  // whole texels so the shadows' edges hold still while the camera moves.
  // Nothing casts a shadow: no map to draw, and no surface samples one.
  const bool casters = std::any_of(frame_.opaque().begin(), frame_.opaque().end(),
                                   [](const RenderDraw& d) { return d.casts_shadow; });
  // When this is false shadow_matrix_ keeps an older value, which does no harm because
  // surface_variant() then picks no variant that samples the map.
  shadows_on_ = shadows_allowed_ && frame_.sun_shadows() && shadow_fbo_ != 0 && casters;
  if (shadows_on_) {
    const float r = kShadowRadiusM;
    const Vec3 travel = frame_.sun_travel();
    // Centred half the radius ahead of the eye, so that more of the map covers what is in front of
    // the camera than what is behind it.
    const Vec3 centre = frame_.camera_position() + frame_.camera_forward() * (r * 0.5f);
    const float back = 150.f;  // metres up the sunlight the map starts: tall casters behind still count
    // lookAt needs an up vector that is not parallel to the view. With the sun almost straight
    // above or below, the world's up would be, so forward takes its place.
    const Vec3 up = std::abs(travel.y) > 0.99f ? kForward : kUp;
    const glm::mat4 light_view = glm::lookAtLH(centre - travel * back, centre, up);
    glm::mat4 light_proj = glm::orthoLH_NO(-r, r, -r, r, 0.1f, back + 2.f * r);
    // The world's origin is projected to see where it falls in the texel grid. If it lands at
    // texel 100.3, the projection is shifted by -0.3 texel so that it lands on 100. An
    // orthographic projection keeps w at 1, so adding to the last column moves the whole picture
    // by that amount.
    const glm::vec4 origin = light_proj * light_view * glm::vec4(0.f, 0.f, 0.f, 1.f);
    const float half_texels = kShadowMapSize * 0.5f;
    const Vec2 texel_origin = Vec2(origin) * half_texels;
    const Vec2 snap = (glm::round(texel_origin) - texel_origin) / half_texels;
    light_proj[3][0] += snap.x;
    light_proj[3][1] += snap.y;
    const glm::mat4 light_view_proj = light_proj * light_view;
    // Takes clip coordinates to texture coordinates: halved, then moved by 0.5, so -1 becomes 0
    // and 1 becomes 1, in depth as well.
    const glm::mat4 to_map = glm::translate(glm::mat4(1.f), Vec3(0.5f)) * glm::scale(glm::mat4(1.f), Vec3(0.5f));
    shadow_matrix_ = to_map * light_view_proj;
    // A shadow's edge is soft: one level coarser than its texels ask for.
    pass_pixels_per_m_ = kShadowMapSize / (2.f * r);
    // detail_of() reads these fields while draw_shadow_map() picks its casters, so they are set
    // before that call. Under a parallel projection size does not shrink with distance.
    pass_perspective_ = false;
    pass_detail_bias_ = 1;
    draw_shadow_map(light_view_proj);
  }
}

// Whole pixels, at least 1 x 1. Where the minimum allows a scale of 0.75, 1280 x 720 becomes 960 x
// 540. At scale 1 a whole-numbered screen comes back unchanged, which draw() takes as no need for
// an offscreen target.
Vec2 SceneRenderer::view_size_for(const Vec2& screen, float render_scale) {
  const float scale = std::isnan(render_scale) ? 1.f : std::clamp(render_scale, kMinRenderScale, 1.f);
  return glm::max(glm::round(screen * scale), Vec2(1.f));
}

// Makes the offscreen target fit `size`, keeping the one at hand if it already does. A failure is
// remembered until end_gpu(), so it is logged once and later frames go straight to the screen.
bool SceneRenderer::begin_view_target(const Vec2& size) {
  if (view_failed_) return false;
  if (view_fbo_ && size == view_target_size_) return true;
  const auto w = static_cast<GLsizei>(size.x), h = static_cast<GLsizei>(size.y);
  auto texture = [&](GLuint& id, GLint format, GLenum layout, GLenum type) {
    // The texture name is kept when the size changes and just gets new storage.
    if (!id) glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, format, w, h, 0, layout, type, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  };
  // Made again only when the size changes (the window was resized, the scale set).
  texture(view_color_, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
  texture(view_depth_, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT);
  if (!view_fbo_) glGenFramebuffers(1, &view_fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, view_fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, view_color_, 0);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, view_depth_, 0);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  view_target_size_ = size;
  if (!complete) {
    log_->error("render: offscreen targets are not supported here; the 3D view is drawn at full size");
    glDeleteFramebuffers(1, &view_fbo_);
    glDeleteTextures(1, &view_color_);
    glDeleteTextures(1, &view_depth_);
    view_fbo_ = view_color_ = view_depth_ = 0;
    view_failed_ = true;
  }
  return complete;
}

void SceneRenderer::draw(const Vec2& screen, float render_scale) {
  const Vec2 view_px = view_size_for(screen, render_scale);
  // If the target cannot be made, the view falls back to the screen's full size; everything below
  // uses `drawn` for that reason.
  const bool offscreen = view_px != screen && begin_view_target(view_px);
  const Vec2 drawn = offscreen ? view_px : screen;
  const SceneSettings& settings = frame_.settings();
  // A new number makes each surface program take this pass's uniforms again on its next use;
  // without it the map's projection could remain in them.
  ++pass_number_;
  pass_view_proj_ = frame_.view_proj();
  pass_eye_ = frame_.camera_position();
  pass_fog_ = Vec4(Vec3(settings.fog_color), std::max(settings.fog_density, 0.f));
  // Fewer pixels ask for coarser meshes: part of what a lower scale saves.
  pass_pixels_per_m_ = drawn.y * 0.5f / std::tan(glm::radians(frame_.field_of_view()) * 0.5f);
  pass_perspective_ = true;
  pass_detail_bias_ = 0;

  glBindFramebuffer(GL_FRAMEBUFFER, offscreen ? view_fbo_ : 0);
  glViewport(0, 0, static_cast<GLsizei>(drawn.x), static_cast<GLsizei>(drawn.y));
  // glClear obeys the write masks, so they are opened before clearing: a mask left closed would
  // keep old depth or colour.
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(settings.fog_color.r, settings.fog_color.g, settings.fog_color.b, 1.f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // the engine's frame is left-handed: see mesh_data.h
  glActiveTexture(GL_TEXTURE3);
  glBindTexture(GL_TEXTURE_2D, shadow_map_);
  // The shadow pass and the interface bind programs of their own, so nothing is assumed about
  // which one is in use.
  current_ = nullptr;

  // Nearer things first, so the depth test spares the pixels they cover:
  // the opaque draws, then the ground under them, then the sky where
  // nothing is drawn yet.
  const ViewVolume view = ViewVolume::of(frame_.view_proj());
  draw_list(frame_.opaque(), view, settings.ground ? &frame_.camera_position() : nullptr);
  draw_sky();
  // draw_sky() switches culling off, and the transparent surfaces need it again.
  glEnable(GL_CULL_FACE);

  glEnable(GL_BLEND);
  // Alpha is blended with its own factors so that an opaque target stays opaque: 0.4 over 1 gives
  // 0.4 + 1 * 0.6 = 1.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Transparent surfaces and particles are still tested against the depth of opaque ones, but do
  // not write theirs, so one does not cut out another drawn after it.
  glDepthMask(GL_FALSE);
  draw_list(frame_.transparent(), view, nullptr);
  draw_particles();
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);

  if (offscreen) {
    // Stretched over the screen; the interface is drawn over it at full size.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, view_fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, static_cast<GLint>(view_px.x), static_cast<GLint>(view_px.y), 0, 0,
                      static_cast<GLint>(screen.x), static_cast<GLint>(screen.y), GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The interface is laid out in screen pixels, so the viewport goes back from the smaller view
    // to the whole screen.
    glViewport(0, 0, static_cast<GLsizei>(screen.x), static_cast<GLsizei>(screen.y));
  }
}

// Answers for the frame last gathered by prepare(). It counts draws, not objects, so a model with
// three surfaces can add three, and a draw hidden behind another still counts.
size_t SceneRenderer::draws_in_view(const std::function<bool(const GameObject&)>& belongs) const {
  const ViewVolume view = ViewVolume::of(frame_.view_proj());
  size_t count = 0;
  for (const auto* list : {&frame_.opaque(), &frame_.transparent()})
    for (const RenderDraw& d : *list)
      if (d.source && in_view(d, view) && belongs(d.source->game_object())) ++count;
  return count;
}

float SceneRenderer::world_radius(const RenderDraw& d) const {
  const float mesh_radius = d.model_index >= 0 ? assets_->model_at(static_cast<size_t>(d.model_index)).radius_m
                                                : mesh_radius_[static_cast<size_t>(d.mesh)];
  return bounding_radius(d.model, mesh_radius);
}

bool SceneRenderer::in_view(const RenderDraw& d, const ViewVolume& view) const {
  // The sphere sits at the draw's origin, which fits the radii, as mesh_radius_ is measured from
  // there. The test covers the sphere, not the exact shape.
  return view.overlaps_sphere(Vec3(d.model[3]), world_radius(d));
}

// Picks a mesh level from the draw's radius in pixels. On a view 720 pixels high with a 60 degree
// field, 1 m at 1 m distance is 360 / tan(30) = about 624 pixels, so a radius of 0.5 m at 10 m
// comes to about 31. Level 0 is the finest.
int SceneRenderer::detail_of(const RenderDraw& d) const {
  const float radius_m = world_radius(d);
  float pixels = radius_m * pass_pixels_per_m_;
  if (pass_perspective_) {
    const float distance = glm::length(Vec3(d.model[3]) - pass_eye_);
    // Returning here also keeps a distance of zero out of the division below.
    if (distance <= radius_m) return 0;  // the eye is at it or in it
    pixels /= distance;
  }
  // The bias asks for coarser levels in the shadow pass, and the cap keeps the result inside the
  // table of meshes.
  return std::min(mesh_detail_for(pixels) + pass_detail_bias_, kMeshDetailLevels - 1);
}

RenderDraw SceneRenderer::ground_draw(const Vec3& around) const {
  // The plane moves with the eye in whole grid cells, so its lines stay put.
  const SceneSettings& settings = frame_.settings();
  const float cell = 10.f;
  // floor, not truncation, keeps the steps even across zero: 23.7 goes to 20 and -3 goes to -10.
  const Vec3 at(std::floor(around.x / cell) * cell, settings.ground_height, std::floor(around.z / cell) * cell);
  const float scale = kGroundSizeM / kPlaneMeshSizeM;
  RenderDraw ground;
  ground.model = glm::translate(glm::mat4(1.f), at) * glm::scale(glm::mat4(1.f), Vec3(scale, 1.f, scale));
  ground.color = settings.ground_color;
  ground.mesh = static_cast<int>(BuiltinMesh::Plane);
  ground.variant = kVariantGrid;
  ground.casts_shadow = false;
  return ground;
}

// --- the mini-map's view ------------------------------------------------------

bool SceneRenderer::begin_map_target() {
  // Tried once until end_gpu(), as the target has a fixed size; later calls just report whether it
  // exists.
  if (map_tried_) return map_fbo_ != 0;
  map_tried_ = true;
  auto texture = [](GLuint& id, GLint format, GLenum layout, GLenum type) {
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, format, kMapTargetSize, kMapTargetSize, 0, layout, type, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  };
  texture(map_color_, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
  texture(map_shown_, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
  texture(map_depth_, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT);
  glGenFramebuffers(1, &map_fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, map_fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, map_color_, 0);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map_depth_, 0);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    log_->error("render: offscreen targets are not supported here; the mini-map shows its icons only");
    glDeleteFramebuffers(1, &map_fbo_);
    glDeleteTextures(1, &map_color_);
    glDeleteTextures(1, &map_shown_);
    glDeleteTextures(1, &map_depth_);
    map_fbo_ = map_color_ = map_shown_ = map_depth_ = 0;
  }
  return map_fbo_ != 0;
}

// Draws the gathered frame from above and returns the texture to show, or 0 when there is no
// target. It needs prepare() to have run, since it reads the same lists and settings as the main
// view.
GLuint SceneRenderer::draw_map(const MapView& view, const Vec2& screen) {
  if (!begin_map_target()) return 0;
  const SceneSettings& settings = frame_.settings();
  // The half extents are divisors below, so neither may be zero.
  const Vec2 half = glm::max(view.half_extent_m, Vec2(0.01f));
  const Vec3& c = view.centre;

  // Straight down: world x to the map's right, world z to its top, and the
  // higher a surface, the nearer. The turn (x, y, z) -> (x, z, -y) keeps the
  // handedness, so faces wind as in the main view.
  const float top = c.y + 200.f, depth = 400.f;
  // Filled in by hand, column by column. An x of centre + half.x gives 1, and z does the same for
  // the picture's y. Height becomes depth: y = top gives -1, the near side, and 400 m lower gives
  // 1, the far side, so the view spans 200 m above and below the centre.
  glm::mat4 ortho(0.f);
  ortho[0][0] = 1.f / half.x;
  ortho[3][0] = -c.x / half.x;
  ortho[2][1] = 1.f / half.y;
  ortho[3][1] = -c.z / half.y;
  ortho[1][2] = -2.f / depth;
  ortho[3][2] = 2.f * top / depth - 1.f;
  ortho[3][3] = 1.f;
  ++pass_number_;
  pass_view_proj_ = ortho;
  pass_eye_ = c + Vec3(0.f, kMapEyeHeightM, 0.f);
  // Fog density 0: seen from high up, fog would otherwise veil the map.
  pass_fog_ = Vec4(Vec3(settings.fog_color), 0.f);
  pass_pixels_per_m_ = kMapTargetSize / (2.f * std::max(half.x, half.y));
  pass_perspective_ = false;
  pass_detail_bias_ = 0;
  // Shadows are off for this pass, so surface_variant() picks variants without them. The value is
  // put back afterwards because draw() comes later in the same frame and needs it.
  const bool shadows = shadows_on_;
  shadows_on_ = false;

  glBindFramebuffer(GL_FRAMEBUFFER, map_fbo_);
  glViewport(0, 0, kMapTargetSize, kMapTargetSize);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  const Vec4 backdrop = settings.ground ? settings.ground_color : settings.fog_color;
  glClearColor(backdrop.r * 0.8f, backdrop.g * 0.8f, backdrop.b * 0.8f, 1.f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  current_ = nullptr;

  const ViewVolume view_volume = ViewVolume::of(ortho);
  draw_list(frame_.opaque(), view_volume, settings.ground ? &c : nullptr);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  draw_list(frame_.transparent(), view_volume, nullptr);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);

  shadows_on_ = shadows;
  // The interface shows a copy: sampling a texture that was drawn into makes
  // a software renderer finish the whole screen drawn so far before going on.
  glBindTexture(GL_TEXTURE_2D, map_shown_);
  // The copy reads from the framebuffer still bound, map_fbo_, so it has to come before the switch
  // back to the screen.
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, kMapTargetSize, kMapTargetSize);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, static_cast<GLsizei>(screen.x), static_cast<GLsizei>(screen.y));
  return map_shown_;
}

// Builds a square facing the camera for each live particle, on the CPU, and draws them in one
// call. It relies on the blending and closed depth mask that draw() has set.
void SceneRenderer::draw_particles() {
  if (frame_.particle_systems().empty()) return;
  const glm::mat4& view = frame_.view();
  const SceneSettings& settings = frame_.settings();
  // The camera's right and up in the world: rows of the view's rotation.
  const Vec3 right(view[0][0], view[1][0], view[2][0]);
  const Vec3 up(view[0][1], view[1][1], view[2][1]);
  // Two triangles that share the diagonal from (-1, -1) to (1, 1).
  static constexpr Vec2 kCorners[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
  particle_vertices_.clear();
  for (const ParticleSystem* system : frame_.particle_systems()) {
    const float half = system->start_size * 0.5f;
    for (const ParticleSystem::Particle& p : system->particles()) {
      // The share of life left fades the alpha: age 1 of a lifetime of 4 gives 0.75. A lifetime of
      // zero or less counts as spent, which also avoids dividing by it.
      const float life = p.lifetime > 0.f ? std::clamp(1.f - p.age / p.lifetime, 0.f, 1.f) : 0.f;
      const Vec4 color(Vec3(system->color), system->color.a * life);
      for (const Vec2& c : kCorners)
        particle_vertices_.push_back({p.position + (right * c.x + up * c.y) * half, c, color});
    }
  }
  if (particle_vertices_.empty()) return;
  glBindVertexArray(particle_vao_);
  glBindBuffer(GL_ARRAY_BUFFER, particle_vbo_);
  if (particle_vertices_.size() > particle_capacity_) {
    // The capacity is counted in vertices and at least doubles, so a slowly growing effect does
    // not make a new store on each frame. The write below must fit in this store.
    particle_capacity_ = std::max(particle_vertices_.size(), particle_capacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particle_capacity_ * sizeof(ParticleVertex)), nullptr,
                 GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(particle_vertices_.size() * sizeof(ParticleVertex)),
                  particle_vertices_.data());
  // The squares are shown whichever way their corners wind; culling is switched on again after the
  // draw.
  glDisable(GL_CULL_FACE);
  glUseProgram(particle_program_);
  current_ = nullptr;
  gpu::set(particle_view_proj_, frame_.view_proj());
  gpu::set(particle_camera_, frame_.camera_position());
  gpu::set(particle_fog_, Vec4(Vec3(settings.fog_color), std::max(settings.fog_density, 0.f)));
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(particle_vertices_.size()));
  glEnable(GL_CULL_FACE);
}

// Renders depth as seen from the sun. The shadow framebuffer and viewport stay bound at the end,
// so the passes that follow bind their own.
void SceneRenderer::draw_shadow_map(const glm::mat4& light_view_proj) {
  glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
  glViewport(0, 0, kShadowMapSize, kShadowMapSize);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depths slightly away from the sun; otherwise rounding would make lit faces
  // shade themselves in stripes.
  glPolygonOffset(1.5f, 3.f);
  glUseProgram(shadow_program_);
  gpu::set(shadow_view_proj_, light_view_proj);
  // Kept beyond this call: surface_variant() uses it to tell which surfaces the map can shade.
  shadow_volume_ = ViewVolume::of(light_view_proj);
  const ViewVolume& view = shadow_volume_;
  // By shape, so the casters of one mesh go in few runs whatever their looks.
  casters_.clear();
  for (const RenderDraw& d : frame_.opaque())
    if (d.casts_shadow && in_view(d, view)) casters_.push_back({&d, detail_of(d)});
  // Sorted by just the fields add_instance() compares when shape_only is set, detail included, so
  // that equal shapes stand next to each other. The entries point into the frame's opaque list,
  // which must not change meanwhile.
  std::sort(casters_.begin(), casters_.end(), [](const Caster& a, const Caster& b) {
    return std::tie(a.draw->model_index, a.draw->surface, a.draw->mesh, a.detail) <
           std::tie(b.draw->model_index, b.draw->surface, b.draw->mesh, b.detail);
  });
  begin_runs();
  for (const Caster& c : casters_) add_instance(*c.draw, c.detail, true);
  draw_runs(true);
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void SceneRenderer::draw_sky() {
  const SceneSettings& settings = frame_.settings();
  Vec3 top(settings.sky_top);
  GLuint panorama = 0;
  if (!settings.sky_material.empty() && assets_) {
    const int index = assets_->material_index(settings.sky_material.name);
    if (index >= 0) {
      // A sky material replaces the top colour, and its main picture, if there is one, selects the
      // second sky program. The bottom colour still comes from the settings.
      top = Vec3(assets_->material_at(static_cast<size_t>(index)).color);
      panorama = material_textures(index).main;
    }
  }
  // The sky sits around the eye: only the view's turn matters, not its place.
  const glm::mat4 turn_only = frame_.view_proj() * glm::translate(glm::mat4(1.f), frame_.camera_position());
  // At the far plane, behind everything: drawn last among the opaque, it
  // shades only the pixels nothing else covers.
  const SkyProgram& sky = skies_[panorama ? 1 : 0];
  glEnable(GL_DEPTH_TEST);
  // Less-or-equal matters here: the sky lies at the far plane, the same depth the buffer was
  // cleared to, and a strict test would reject it.
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glUseProgram(sky.id);
  gpu::set(sky.inverse_view_proj, glm::inverse(turn_only));
  gpu::set(sky.top, top);
  gpu::set(sky.bottom, Vec3(settings.sky_bottom));
  // Negated, since sun_travel() is the way the light goes and the uniform points toward the sun.
  gpu::set(sky.sun_direction, -frame_.sun_travel());
  gpu::set(sky.sun_color, frame_.sun_color());
  if (panorama) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, panorama);
  }
  glBindVertexArray(empty_vao_);
  // Three vertices with no buffer behind them: the vertex shader makes their places from the
  // vertex number.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
}

// Uniform values stay with their program, so one upload per pass is enough, however many runs use
// it. The program must be the one in use when this is called.
void SceneRenderer::use_frame_uniforms(SurfaceProgram& p) {
  if (p.pass == pass_number_) return;
  p.pass = pass_number_;
  const SceneSettings& settings = frame_.settings();
  const int points = frame_.point_count();
  gpu::set(p.view_proj, pass_view_proj_);
  gpu::set(p.shadow_matrix, shadow_matrix_);
  // Three radii over the map's size. A texel is two radii over that size, so this comes to one and
  // a half texels in metres.
  gpu::set(p.normal_offset, 3.f * kShadowRadiusM / static_cast<float>(kShadowMapSize));
  gpu::set(p.shadow_texel, 1.f / static_cast<float>(kShadowMapSize));
  gpu::set(p.sun_direction, -frame_.sun_travel());
  gpu::set(p.sun_color, frame_.sun_color());
  gpu::set(p.ambient, Vec3(settings.ambient));
  gpu::set(p.point_count, points);
  // With no lights the count of 0 is sent and the arrays are left as they were.
  if (points > 0) {
    glUniform4fv(p.point_position, points, &point_positions_[0][0]);
    glUniform4fv(p.point_color, points, &point_colors_[0][0]);
  }
  gpu::set(p.camera_position, pass_eye_);
  gpu::set(p.fog, pass_fog_);
}

// Readies program, uniforms and textures for one run; false means that neither the variant nor its
// fallback builds, and the run is skipped.
bool SceneRenderer::use_look(const DrawRun& r) {
  const RenderDraw& d = r.look;
  SurfaceProgram* p = surface_program(r.variant);
  // Only the picture bit survives the fallback: detail, texture and shadows together become
  // texture alone.
  if (!p) p = surface_program(r.variant & kVariantTexture);  // a variant that failed: the plain look
  if (!p) return false;
  if (p != current_) {
    glUseProgram(p->id);
    current_ = p;
  }
  use_frame_uniforms(*p);
  if (d.material >= 0) {
    const MaterialTextures& t = material_textures(d.material);
    // The three units are bound for any material, with white where a picture is absent, so a
    // picture from the run before does not show through.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, t.main ? t.main : textures_->white());
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, t.detail ? t.detail : textures_->white());
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, t.emission ? t.emission : textures_->white());
  } else if (d.model_index >= 0 && (d.variant & kVariantTexture)) {
    // The model's own base colour picture.
    const GpuModel& g = gpu_model(d.model_index);
    // This is a valid index: without a material, add_model() sets the texture bit only when the
    // surface has a picture.
    const int image = assets_->model_at(static_cast<size_t>(d.model_index)).surfaces[static_cast<size_t>(d.surface)].image;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, g.images[static_cast<size_t>(image)]);
  }
  return true;
}

}  // namespace engine
