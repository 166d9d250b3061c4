// The orbit camera with `collide`: a solid in the way close by makes it look
// down from higher up; one it cannot look over pulls it in front of it at
// once; once clear it eases back; the player's own body and triggers are
// never in the way.
#include <gtest/gtest.h>

#include "engine/control/orbit_camera.h"
#include "tests/engine/physics/physics_fixture.h"

namespace engine::physics_test {
namespace {

class OrbitCollision : public PhysicsFixture {
 protected:
  OrbitCollision() {
    player = &world.create_object("Robot");
    add_body(*player, true);
    auto& body = player->add_component<BoxCollider>();  // the player's own shape: never in the way
    body.size = Vec3(1.f, 2.f, 1.f);
    body.center = Vec3(0.f, 1.f, 0.f);
    GameObject& cam = world.create_object("PlayerCamera");
    orbit = &cam.add_component<OrbitCamera>();
    orbit->player = player;
    orbit->distance = 6.f;
    orbit->height = 1.f;
    orbit->collide = true;
  }
  // A ceiling 2 m above the look-at point, over the way back: the camera
  // cannot look down over what stands behind the player.
  void low_ceiling() { make_box("Ceiling", Vec3(0.f, 3.5f, -50.f), Vec3(10.f, 1.f, 99.f)); }
  // Metres from the look-at point to the camera.
  float camera_distance() const { return glm::distance(orbit->game_object().position(), orbit->look_at_point()); }

  GameObject* player = nullptr;
  OrbitCamera* orbit = nullptr;
};

struct WayCase {
  const char* name;
  bool trigger;      // the box in the way is a trigger
  bool moving;       // the box in the way moves with a kinematic body (a parked ambulance)
  float expected_m;  // distance from the look-at point
};

class OrbitWay : public OrbitCollision, public testing::WithParamInterface<WayCase> {};

// The camera looks along +z from behind (-z); a wall 1 m thick stands 3 m
// behind the player, under a low ceiling: no looking over it.
TEST_P(OrbitWay, StopsInFrontOfWhatIsInTheWay) {
  const WayCase& c = GetParam();
  low_ceiling();
  GameObject& wall = make_box("Wall", Vec3(0.f, 1.f, -3.5f), Vec3(4.f, 4.f, 1.f), c.trigger);
  if (c.moving) add_body(wall, true);
  steps(2);
  EXPECT_NEAR(camera_distance(), c.expected_m, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(, OrbitWay,
                         testing::Values(WayCase{"AWall", false, false, 3.f - 0.3f},
                                         WayCase{"AParkedAmbulance", false, true, 3.f - 0.3f},
                                         WayCase{"ATriggerIsNoWall", true, false, 6.f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OrbitCollision, NeverNearerThanItsLeastDistance) {
  low_ceiling();
  make_box("Wall", Vec3(0.f, 1.f, -0.9f), Vec3(4.f, 4.f, 0.2f));
  steps(2);
  EXPECT_NEAR(camera_distance(), 0.8f, 0.02f);
}

TEST_F(OrbitCollision, InAtOnceOutAgainSmoothly) {
  orbit->smoothing = 0.15f;
  low_ceiling();
  GameObject& wall = make_box("Wall", Vec3(0.f, 1.f, -3.5f), Vec3(4.f, 4.f, 1.f));
  steps(1);
  EXPECT_NEAR(camera_distance(), 2.7f, 0.02f) << "pulled in on the first frame";
  world.destroy(wall);
  steps(1);
  const float first = camera_distance();
  EXPECT_GT(first, 2.7f);
  EXPECT_LT(first, 6.f) << "not back out at once";
  steps(60);
  EXPECT_NEAR(camera_distance(), 6.f, 0.02f);
}

// The hero beside a parked ambulance (2.5 m tall, 1 m behind him): the
// camera looks down over its roof from most of its distance.
TEST_F(OrbitCollision, LooksDownOverALowObstacleCloseBy) {
  orbit->angleV = -20.f;
  make_box("Ambulance", Vec3(0.f, 1.25f, -2.f), Vec3(2.2f, 2.5f, 2.f));
  steps(2);
  EXPECT_GE(camera_distance(), OrbitCamera::kClearShare * orbit->distance - 0.01f);
  const Vec3 forward = orbit->game_object().forward();
  EXPECT_LT(forward.y, std::sin(glm::radians(-20.f)) - 0.05f) << "looks down more steeply than its -20";
  EXPECT_GT(orbit->game_object().position().y, 2.5f) << "above the roof";
}

TEST_F(OrbitCollision, WithoutCollideItGoesThroughWalls) {
  orbit->collide = false;
  make_box("Wall", Vec3(0.f, 1.f, -3.5f), Vec3(4.f, 4.f, 1.f));
  steps(2);
  EXPECT_NEAR(camera_distance(), 6.f, 0.02f);
}

}  // namespace
}  // namespace engine::physics_test
