/*
 * Checks which spheres overlap the volume cut from a view-projection matrix, and how a model
 * matrix scales a bounding radius.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/view_volume.h"

namespace engine {
namespace {

TEST(ViewVolume, KeepsTheSpheresThatReachTheViewAndOnlyThose) {
  // An eye at the origin looking along +z (the engine's left-handed frame),
  // 90 degrees high on a square screen, from 1 m to 100 m.
  const glm::mat4 view_proj = glm::perspectiveLH_NO(glm::radians(90.f), 1.f, 1.f, 100.f);
  const ViewVolume volume = ViewVolume::of(view_proj);
  struct Case {
    const char* name;
    Vec3 centre;
    float radius;
    bool seen;
  };
  // At 90 degrees the side planes are x = z and x = -z. The sphere at x 10.5, z 10 has its centre
  // 0.5 / sqrt(2), about 0.35, outside; that is less than its radius of 1, so it is seen.
  const Case cases[] = {
      {"straight ahead", {0, 0, 10}, 0.5f, true},
      {"behind the eye", {0, 0, -10}, 0.5f, false},
      {"behind, but big enough to reach round", {0, 0, -10}, 12.f, true},
      {"off to the right", {30, 0, 10}, 1.f, false},
      {"its edge over the right side", {10.5f, 0, 10}, 1.f, true},
      {"above the top", {0, 30, 10}, 1.f, false},
      {"beyond the far plane", {0, 0, 102}, 1.f, false},
      {"reaching back over the far plane", {0, 0, 100.5f}, 1.f, true},
      {"before the near plane", {0, 0, 0.2f}, 0.5f, false},
  };
  for (const Case& c : cases) EXPECT_EQ(volume.overlaps_sphere(c.centre, c.radius), c.seen) << c.name;
}

TEST(ViewVolume, BoundingRadiusGrowsWithTheLargestScale) {
  const glm::mat4 model = glm::scale(glm::translate(glm::mat4(1.f), Vec3(5.f)), Vec3(2.f, 0.1f, 6.f));
  // The largest scale, 6, times 0.5 gives 3; the move by 5 adds nothing.
  EXPECT_FLOAT_EQ(bounding_radius(model, 0.5f), 3.f);
  EXPECT_FLOAT_EQ(bounding_radius(glm::mat4(1.f), 0.87f), 0.87f);
}

}  // namespace
}  // namespace engine
