#pragma once
// RenderFrame: what one frame of the 3D view shows, gathered from the world
// without touching GL, so it can be read and tested headless.
//
// One walk over the objects active in the scene collects:
//   - the camera: the first live Camera in hierarchy order (Camera::active);
//     without one, a default viewpoint above the origin looking along +z, so
//     a scene without a camera still shows its sky and ground;
//   - the sun: the first live directional Light, else a default sun;
//   - the live point lights, the kMaxPointLights nearest the camera first;
//   - the scene settings: the first live SceneSettings, else the defaults;
//   - every live MeshRenderer with a built-in mesh, as a draw (with a model
//     of the catalogue, one draw per surface of the model): opaque ones
//     by their material's queue, then grouped by shader variant, material
//     and mesh, near to far within those (the renderer draws each group in few calls); transparent ones (a
//     TRANSPARENT material, or no material and a colour alpha below 1)
//     ordered back to front along the camera's view;
//   - the live particle systems that have particles.
// Its lists keep their storage from frame to frame: a steady frame
// allocates nothing.
#include <cstdint>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/light.h"

namespace engine {

class Camera;
class MeshRenderer;
class ParticleSystem;
class RenderAssets;
class SceneSettings;

// Shader variants: bits of the material's flags (material.h) and these.
inline constexpr uint32_t kVariantTexture = 1u << 4;  // a main texture to sample
inline constexpr uint32_t kVariantGrid = 1u << 5;     // the ground's metre grid
// Set by the renderer, not gathered: the surface samples the sun's shadow map.
// Its own variant, as a software renderer runs both sides of a branch.
inline constexpr uint32_t kVariantShadowed = 1u << 6;
inline constexpr uint32_t kVariantCount = 1u << 7;

struct RenderDraw {
  glm::mat4 model{1.f};
  Vec4 color{1.f};       // the material's colour times the renderer's tint
  int mesh = 0;          // BuiltinMesh, when model_index is -1
  int model_index = -1;  // a catalogue model's index in RenderAssets, -1 for a built-in mesh
  int surface = 0;       // the model's surface (ModelData::surfaces)
  int material = -1;     // index in RenderAssets, -1 for none
  int queue = 0;         // the material's drawing order among the opaque (material.h)
  uint32_t variant = 0;
  float depth = 0.f;     // metres from the camera along its view
  bool casts_shadow = true;
  bool receives_shadow = true;
  const MeshRenderer* source = nullptr;  // nullptr for the ground
};

struct RenderPointLight {
  Vec3 position{0.f};
  Vec3 color{0.f};  // times intensity
  float range = 1.f;
  float distance2 = 0.f;  // from the camera, square metres
};

class RenderFrame {
 public:
  // The viewpoint without a live camera, and the sun without a directional light.
  static constexpr Vec3 kDefaultEye{0.f, 6.f, -14.f};
  static constexpr Vec3 kDefaultEyeAngles{15.f, 0.f, 0.f};
  static constexpr float kDefaultFieldOfView = 60.f;
  static constexpr Vec3 kDefaultSunAngles{50.f, 30.f, 0.f};

  // Gathers the world as seen on a screen of `aspect` (width / height).
  // `assets` resolves materials; without it renderers draw their colour.
  void gather(const World& world, const RenderAssets* assets, float aspect);

  const Camera* camera() const { return camera_; }
  const Vec3& camera_position() const { return camera_position_; }
  const Vec3& camera_forward() const { return camera_forward_; }
  const glm::mat4& view() const { return view_; }
  const glm::mat4& view_proj() const { return view_proj_; }
  float field_of_view() const { return field_of_view_; }  // vertical, degrees

  const Light* sun() const { return sun_; }
  const Vec3& sun_travel() const { return sun_travel_; }  // the way the sunlight goes, unit
  const Vec3& sun_color() const { return sun_color_; }    // times intensity
  bool sun_shadows() const { return sun_shadows_; }

  // All the live point lights; the first point_count() are the nearest.
  const std::vector<RenderPointLight>& point_lights() const { return points_; }
  int point_count() const { return point_count_; }

  const SceneSettings& settings() const { return *settings_; }
  const std::vector<RenderDraw>& opaque() const { return opaque_; }
  const std::vector<RenderDraw>& transparent() const { return transparent_; }
  const std::vector<const ParticleSystem*>& particle_systems() const { return particles_; }

 private:
  void visit(const GameObject& object, const glm::mat4& parent);
  void add_renderer(const MeshRenderer& renderer, const glm::mat4& world);
  void add_model(const MeshRenderer& renderer, const glm::mat4& world);
  // Puts the renderer's catalogue material on `d` (its colour, its shader
  // variant); false when the renderer names none the catalogue has.
  bool apply_material(const MeshRenderer& renderer, RenderDraw& d) const;
  void add_draw(const RenderDraw& d, bool transparent);

  const RenderAssets* assets_ = nullptr;
  const Camera* camera_ = nullptr;
  glm::mat4 camera_world_{1.f};
  const Light* sun_ = nullptr;
  const SceneSettings* settings_ = nullptr;
  Vec3 camera_position_{0.f};
  Vec3 camera_forward_{0.f, 0.f, 1.f};
  glm::mat4 view_{1.f}, view_proj_{1.f};
  float field_of_view_ = kDefaultFieldOfView;
  Vec3 sun_travel_{0.f, -1.f, 0.f};
  Vec3 sun_color_{1.f};
  bool sun_shadows_ = true;
  std::vector<RenderPointLight> points_;
  int point_count_ = 0;
  std::vector<RenderDraw> opaque_, transparent_;
  std::vector<const ParticleSystem*> particles_;
};

}  // namespace engine
