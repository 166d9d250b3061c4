#pragma once
// Light: a light source of the scene, lighting while it is live (a disabled
// light, or one on an inactive object, gives no light).
//
//   directional  the sun: parallel light along the object's forward (+z),
//                everywhere; the first live one is the scene's sun and casts
//                the shadow map when `shadows` is set. A scene without one
//                is lit by a default sun from above the left shoulder.
//   point        light from the object's position, fading to nothing at
//                `range` metres. The renderer takes the kMaxPointLights
//                nearest the camera.
#include <string>
#include <vector>

#include "engine/core/reflection.h"

namespace engine {

class Light : public Component {
 public:
  static constexpr int kMaxPointLights = 8;

  std::string kind = "directional";  // "directional" or "point"
  Vec4 color{1.f, 1.f, 1.f, 1.f};    // RGB, each 0..1 (alpha unused)
  float intensity = 1.f;              // >= 0; multiplies the colour
  float range = 10.f;                 // point: metres, > 0
  bool shadows = true;                // directional: casts the shadow map

  bool is_directional() const { return kind == "directional"; }
  bool is_point() const { return kind == "point"; }

  static void check(const Light& light, std::vector<std::string>& problems);
  static void reflect(TypeBuilder<Light>& t);
};

}  // namespace engine
