#include "engine/render/view_volume.h"

#include <algorithm>

namespace engine {

ViewVolume ViewVolume::of(const glm::mat4& m) {
  // Each plane is the last row of the matrix plus or minus another row
  // (Gribb and Hartmann); glm's matrices are column-major, so row i is m[*][i].
  auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  const Vec4 w = row(3);
  ViewVolume v;
  v.planes_ = {w + row(0), w - row(0), w + row(1), w - row(1), w + row(2), w - row(2)};
  for (Vec4& p : v.planes_) {
    const float length = glm::length(Vec3(p));
    if (length > 0.f) p /= length;
  }
  return v;
}

bool ViewVolume::overlaps_sphere(const Vec3& centre, float radius) const {
  return std::all_of(planes_.begin(), planes_.end(),
                     [&](const Vec4& p) { return glm::dot(Vec3(p), centre) + p.w >= -radius; });
}

float bounding_radius(const glm::mat4& model, float mesh_radius) {
  const float scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
  return mesh_radius * scale;
}

}  // namespace engine
