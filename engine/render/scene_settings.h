#pragma once
// SceneSettings: the look of a scene around its objects: the sky, the fog,
// the ambient light and a ground to stand on. The first live one counts; a
// scene without one looks like these defaults.
//
// The sky is a gradient from sky_bottom at the horizon to sky_top overhead,
// or, with a sky material, that material's texture as a panorama around the
// camera (longitude across, latitude up), or without a texture a gradient
// from the material's colour overhead to sky_bottom. Fog thickens with
// distance as exp(-(density * d)^2) towards fog_color. The ground is an
// endless plane at ground_height with a faint metre grid, for scenes that do
// not bring their own.
#include "engine/core/reflection.h"
#include "engine/render/material.h"

namespace engine {

class SceneSettings : public Component {
 public:
  Vec4 sky_top{0.30f, 0.52f, 0.86f, 1.f};      // RGB, each 0..1
  Vec4 sky_bottom{0.76f, 0.85f, 0.95f, 1.f};   // RGB at the horizon
  MaterialRef sky_material;                    // empty: the gradient above
  Vec4 fog_color{0.76f, 0.85f, 0.95f, 1.f};
  float fog_density = 0.006f;                  // per metre, >= 0; 0 = no fog
  Vec4 ambient{0.42f, 0.46f, 0.55f, 1.f};      // light from everywhere, RGB
  bool ground = true;                          // draw the ground plane
  Vec4 ground_color{0.40f, 0.47f, 0.36f, 1.f};
  float ground_height = 0.f;                   // metres, world y

  // The first live SceneSettings in hierarchy order; nullptr when none is.
  static const SceneSettings* active(const World& world);

  static void reflect(TypeBuilder<SceneSettings>& t);
};

}  // namespace engine
