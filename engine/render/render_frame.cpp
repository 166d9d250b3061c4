/*
 * Turns the world into the flat lists one frame is drawn from. gather() empties what the last
 * frame left, then visit() walks down from each root, carrying the parent's matrix, and hands
 * renderers to add_renderer() or add_model(), which fill in draws through apply_material() and
 * file them with add_draw(). After the walk, gather() works out the view, the sun, the nearest
 * lights and the drawing order, as depths and distances need the camera the walk has found. The
 * lists hold pointers into the world, so they are good only while those components live.
 */
#include "engine/render/render_frame.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/camera.h"
#include "engine/render/mesh_data.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_assets.h"
#include "engine/render/scene_settings.h"

namespace engine {

namespace {

// Scale acts first, then rotation, then translation. The last column is therefore the object's
// place, which the code reads back as model[3] for depth and culling.
glm::mat4 local_matrix(const GameObject& o) {
  return glm::translate(glm::mat4(1.f), o.local_position()) * glm::mat4_cast(o.local_rotation()) *
         glm::scale(glm::mat4(1.f), o.local_scale());
}

const SceneSettings& default_settings() {
  static const SceneSettings defaults;
  return defaults;
}

}  // namespace

void RenderFrame::gather(const World& world, const RenderAssets* assets, float aspect) {
  assets_ = assets;
  // These pointers must be null before the walk: visit() takes the first camera, sun and settings
  // it meets by testing for null, so a stale one would win over this frame's.
  camera_ = nullptr;
  sun_ = nullptr;
  settings_ = nullptr;
  points_.clear();
  opaque_.clear();
  transparent_.clear();
  particles_.clear();
  for (const GameObject* root : world.roots()) visit(*root, glm::mat4(1.f));
  // From here settings_ is not null, which settings() relies on when it dereferences it.
  if (!settings_) settings_ = &default_settings();

  // The view: the engine's frame is left-handed (+z forward), so is the projection.
  Quat eye = quat_from_euler_deg(kDefaultEyeAngles);
  camera_position_ = kDefaultEye;
  float fov = kDefaultFieldOfView, near_clip = 0.3f, far_clip = 1000.f;
  if (camera_) {
    camera_position_ = Vec3(camera_world_[3]);
    // The turn comes from the object, not from camera_world_, whose columns also carry the scale
    // of the object and its parents.
    eye = camera_->game_object().rotation();
    // At 180 degrees the projection's tangent has no finite value, hence the limits. The clip
    // planes are kept in order too: a near of 5 with a far of 2 gives a far of 5.01, and both at 0
    // give 0.01 and 0.02.
    fov = std::clamp(camera_->field_of_view, 1.f, 179.f);
    near_clip = std::max(camera_->near_clip, 0.01f);
    far_clip = std::max(camera_->far_clip, near_clip + 0.01f);
  }
  camera_forward_ = eye * kForward;
  // The inverse of the camera's placement: the eye is moved to the origin first, then its turn is
  // undone. The conjugate is the inverse as long as the quaternion has unit length.
  view_ = glm::mat4_cast(glm::conjugate(eye)) * glm::translate(glm::mat4(1.f), -camera_position_);
  field_of_view_ = fov;
  view_proj_ = glm::perspectiveLH_NO(glm::radians(fov), aspect > 0.f ? aspect : 1.f, near_clip, far_clip) * view_;

  // The sun.
  const Quat sun_turn = sun_ ? sun_->game_object().rotation() : quat_from_euler_deg(kDefaultSunAngles);
  sun_travel_ = glm::normalize(sun_turn * kForward);
  sun_color_ = sun_ ? Vec3(sun_->color) * sun_->intensity : Vec3(1.f, 0.97f, 0.9f);
  sun_shadows_ = sun_ ? sun_->shadows : true;

  // Point lights, the nearest first.
  for (RenderPointLight& p : points_) {
    const Vec3 d = p.position - camera_position_;
    p.distance2 = glm::dot(d, d);
  }
  // Only the first point_count_ lights are put in order; those after them stay in the list in no
  // set order. The squared distance ranks lights just as the distance would, without a square
  // root.
  point_count_ = std::min(static_cast<int>(points_.size()), Light::kMaxPointLights);
  std::partial_sort(points_.begin(), points_.begin() + point_count_, points_.end(),
                    [](const RenderPointLight& a, const RenderPointLight& b) { return a.distance2 < b.distance2; });

  // Draws: opaque by queue, then grouped by shader, material and mesh (each group goes to
  // the GPU in few instanced calls), near to far within a group so the depth
  // test spares the pixels of what is hidden; transparent far to near.
  for (RenderDraw& d : opaque_) d.depth = glm::dot(Vec3(d.model[3]) - camera_position_, camera_forward_);
  for (RenderDraw& d : transparent_) d.depth = glm::dot(Vec3(d.model[3]) - camera_position_, camera_forward_);
  // SceneRenderer merges a draw only with the run just before it, so the keys that make up a look
  // must come ahead of depth. Comparing depth earlier would scatter equal meshes and cost more
  // draw calls.
  std::sort(opaque_.begin(), opaque_.end(), [](const RenderDraw& a, const RenderDraw& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.variant != b.variant) return a.variant < b.variant;
    if (a.material != b.material) return a.material < b.material;
    if (a.model_index != b.model_index) return a.model_index < b.model_index;
    if (a.surface != b.surface) return a.surface < b.surface;
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    return a.depth < b.depth;
  });
  // Blending needs the far surface drawn first, so depth alone decides here: the material's queue
  // has no say among transparent draws.
  std::sort(transparent_.begin(), transparent_.end(),
            [](const RenderDraw& a, const RenderDraw& b) { return a.depth > b.depth; });
}

void RenderFrame::visit(const GameObject& object, const glm::mat4& parent) {
  // An inactive object ends the walk here, so its children are not visited either.
  if (!object.active_in_hierarchy()) return;
  const glm::mat4 world = parent * local_matrix(object);
  for (const auto& c : object.components()) {
    if (!c->is_live()) continue;
    const Component* component = c.get();
    if (const auto* r = dynamic_cast<const MeshRenderer*>(component)) {
      add_renderer(*r, world);
    } else if (const auto* light = dynamic_cast<const Light*>(component)) {
      if (light->is_directional() && !sun_) sun_ = light;
      else if (light->is_point()) points_.push_back({Vec3(world[3]), Vec3(light->color) * light->intensity, light->range});
    } else if (const auto* camera = dynamic_cast<const Camera*>(component)) {
      if (!camera_) {
        camera_ = camera;
        camera_world_ = world;
      }
    } else if (const auto* settings = dynamic_cast<const SceneSettings*>(component)) {
      if (!settings_) settings_ = settings;
    } else if (const auto* particles = dynamic_cast<const ParticleSystem*>(component)) {
      if (!particles->particles().empty()) particles_.push_back(particles);
    }
  }
  for (const GameObject* child : object.children()) visit(*child, world);
}

void RenderFrame::add_renderer(const MeshRenderer& r, const glm::mat4& world) {
  if (!MeshRenderer::model_name(r.mesh).empty()) {
    add_model(r, world);
    return;
  }
  const int mesh = builtin_mesh_kind(r.mesh);
  if (mesh < 0) return;  // reported when the scene was read
  RenderDraw d;
  d.model = world;
  d.color = r.color;
  d.mesh = mesh;
  d.casts_shadow = r.cast_shadows;
  d.receives_shadow = r.receive_shadows;
  d.source = &r;
  bool transparent = r.color.a < 1.f;
  // With a material its flag alone decides: a renderer tint of alpha 0.5 on a material without the
  // transparent flag still goes to the opaque list.
  if (apply_material(r, d)) transparent = (assets_->material_at(static_cast<size_t>(d.material)).flags() & kMaterialTransparent) != 0;
  add_draw(d, transparent);
}

void RenderFrame::add_model(const MeshRenderer& r, const glm::mat4& world) {
  const int model = assets_ ? assets_->model_index(MeshRenderer::model_name(r.mesh)) : -1;
  if (model < 0) return;  // not in the catalogue, or its file did not read (logged at load)
  const ModelData& data = assets_->model_at(static_cast<size_t>(model));
  RenderDraw d;
  d.model = world;
  d.model_index = model;
  d.casts_shadow = r.cast_shadows;
  d.receives_shadow = r.receive_shadows;
  d.source = &r;
  for (size_t i = 0; i < data.surfaces.size(); ++i) {
    const ModelSurface& s = data.surfaces[i];
    d.surface = static_cast<int>(i);
    // One draw is reused for the surfaces, and both apply_material() and the base colour multiply
    // into its colour. Without this reset the second surface would carry the first one's colour,
    // and its variant bits too.
    d.color = r.color;
    d.material = -1;
    d.variant = 0;
    if (apply_material(r, d)) {
      add_draw(d, (assets_->material_at(static_cast<size_t>(d.material)).flags() & kMaterialTransparent) != 0);
      continue;
    }
    d.color *= s.base_color;
    if (s.image >= 0) d.variant |= kVariantTexture;
    add_draw(d, d.color.a < 1.f);
  }
}

// On failure the colour, queue and variant are untouched and the material index is -1, so the
// caller can go on with the plain colour.
bool RenderFrame::apply_material(const MeshRenderer& r, RenderDraw& d) const {
  if (r.material.empty() || !assets_) return false;
  d.material = assets_->material_index(r.material.name);
  if (d.material < 0) return false;
  const Material& m = assets_->material_at(static_cast<size_t>(d.material));
  d.color *= m.color;
  d.queue = m.queue;
  // Transparency is left out of the mask: it chooses the list, not the shader. A detail or
  // emission flag without a picture is then cleared, so the draw shares the simpler variant.
  d.variant = m.flags() & (kMaterialUnlit | kMaterialDetail | kMaterialEmission);
  if (!m.main_texture().empty()) d.variant |= kVariantTexture;
  if (m.texture(Material::kDetailTexture).empty()) d.variant &= ~kMaterialDetail;
  if (m.texture(Material::kEmissionTexture).empty()) d.variant &= ~kMaterialEmission;
  return true;
}

void RenderFrame::add_draw(const RenderDraw& d, bool transparent) {
  if (transparent) {
    transparent_.push_back(d);
    // Changed on the stored copy, as add_model() goes on using its own draw for the next surface.
    transparent_.back().casts_shadow = false;
  } else {
    opaque_.push_back(d);
  }
}

}  // namespace engine
