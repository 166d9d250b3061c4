#pragma once
// ViewVolume: what a view (the camera's, the sun's shadow map's) can see, as
// the six planes of its clip volume, for skipping draws that cannot show.
// A software renderer pays for every vertex of every draw it is handed, so
// the renderer hands it only those whose bounding sphere reaches the view.
#include <array>

#include "engine/core/math.h"

namespace engine {

class ViewVolume {
 public:
  // The volume of `view_proj` (world to OpenGL clip space, z in -w..w).
  static ViewVolume of(const glm::mat4& view_proj);

  // False only when the sphere lies wholly outside one of the planes: a
  // sphere that reaches the volume is never refused (a few near its corners
  // that do not are let through).
  bool overlaps_sphere(const Vec3& centre, float radius) const;

 private:
  std::array<Vec4, 6> planes_{};  // xyz: unit normal pointing inside; w: offset
};

// The radius of a sphere about the model's origin holding a mesh whose own
// vertices lie within `mesh_radius` of its origin, under the model's scale.
float bounding_radius(const glm::mat4& model, float mesh_radius);

}  // namespace engine
