/*
 * Checks where the orbit camera puts its object and which way it looks, by stepping a small world
 * one frame at a time and reading the object's transform back. A fixture supplies the player and
 * the camera object; a test changes angles, player or input, steps a frame, and only then
 * compares, since the orbit is worked out during the step. The last test stands apart and checks
 * which Camera counts as active in a world.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/control/orbit_camera.h"
#include "engine/core/world.h"
#include "engine/register_types.h"
#include "engine/render/camera.h"

namespace engine {
namespace {

class OrbitCameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    register_engine_types();
    player = &world.create_object("Robot");
    camera_object = &world.create_object("PlayerCamera");
    camera_object->add_component<Camera>();
    orbit = &camera_object->add_component<OrbitCamera>();
    orbit->player = player;
  }

  World world;
  GameObject* player = nullptr;
  GameObject* camera_object = nullptr;
  OrbitCamera* orbit = nullptr;
};

// Compares axis by axis with a tolerance of 1 mm; the label tells which row or stage failed.
void expect_near(const Vec3& a, const Vec3& b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

struct OrbitCase {
  const char* name;
  float angle_h, angle_v;
  Vec3 player;
  Vec3 camera;   // expected position (distance 4, height 1.6)
  Vec3 forward;  // expected viewing direction
};

TEST_F(OrbitCameraTest, PlacesItsObjectOnTheOrbitLookingAtThePlayer) {
  // The cosine of 30 degrees, about 0.87. Looking down 30 from distance 4 puts the camera 4 * 0.5
  // = 2 above the look-at point and 4 * 0.87 = 3.46 behind it.
  const float c30 = std::sqrt(3.f) / 2.f;
  const OrbitCase cases[] = {
      {"behind, level", 0.f, 0.f, {0, 0, 0}, {0, 1.6f, -4}, {0, 0, 1}},
      {"heading +x", 90.f, 0.f, {0, 0, 0}, {-4, 1.6f, 0}, {1, 0, 0}},
      {"heading -z", 180.f, 0.f, {0, 0, 0}, {0, 1.6f, 4}, {0, 0, -1}},
      {"heading -x by a negative angle", -90.f, 0.f, {0, 0, 0}, {4, 1.6f, 0}, {-1, 0, 0}},
      {"looking down 30", 0.f, -30.f, {0, 0, 0}, {0, 1.6f + 2.f, -4 * c30}, {0, -0.5f, c30}},
      {"looking up 30", 0.f, 30.f, {0, 0, 0}, {0, 1.6f - 2.f, -4 * c30}, {0, 0.5f, c30}},
      {"player elsewhere, heading +x, looking down 30", 90.f, -30.f, {10, 2, -5}, {10 - 4 * c30, 3.6f + 2.f, -5},
       {c30, -0.5f, 0}},
  };
  // The rows share one world and one camera, so each sets the player and both angles; nothing may
  // carry over from the row before.
  for (const OrbitCase& c : cases) {
    player->set_position(c.player);
    orbit->angleH = c.angle_h;
    orbit->angleV = c.angle_v;
    world.step_frame(1.f / 60.f);
    expect_near(camera_object->position(), c.camera, c.name);
    expect_near(camera_object->forward(), c.forward, c.name);
    EXPECT_NEAR(camera_object->right().y, 0.f, 1e-4f) << c.name;  // no roll
    // A level right vector alone would also pass with the camera upside down; this rules that out.
    EXPECT_GT(camera_object->up().y, 0.f) << c.name;
  }
}

TEST_F(OrbitCameraTest, MatchesTheSphericalFormulaAtAnyAngle) {
  // Heading turned from +z past -x, looking down.
  orbit->angleH = -120.f;
  orbit->angleV = -20.f;
  world.step_frame(1.f / 60.f);
  const Vec3 look_at{0.f, 1.6f, 0.f};
  const Vec3 to_player = look_at - camera_object->position();
  EXPECT_NEAR(glm::length(to_player), 4.f, 1e-3f);
  expect_near(glm::normalize(to_player), camera_object->forward(), "looks at the player");
  // The pitch is negated here, so the formula has -sin for y: looking down 20 gives a forward of
  // about (-0.81, -0.34, -0.47).
  const float rad_h = glm::radians(-120.f), rad_v = glm::radians(20.f);
  expect_near(camera_object->forward(),
              {std::sin(rad_h) * std::cos(rad_v), -std::sin(rad_v), std::cos(rad_h) * std::cos(rad_v)}, "forward");
}

TEST_F(OrbitCameraTest, FollowsThePlayerAndStaysPutWithoutOne) {
  world.step_frame(1.f / 60.f);
  player->set_position({3.f, 0.f, 3.f});
  world.step_frame(1.f / 60.f);
  expect_near(camera_object->position(), {3.f, 1.6f, -1.f}, "followed");
  // From here on the fixture's player pointer must not be used. The camera has to keep its last
  // pose and log nothing.
  world.destroy(*player);
  world.step_frame(1.f / 60.f);
  expect_near(camera_object->position(), {3.f, 1.6f, -1.f}, "player gone");
  EXPECT_TRUE(world.log().lines().empty());
}

TEST_F(OrbitCameraTest, SmoothingClosesTheGapOverTime) {
  orbit->smoothing = 0.2f;
  world.step_frame(1.f / 60.f);  // the first frame snaps
  expect_near(camera_object->forward(), {0, 0, 1}, "snapped");
  orbit->angleH = 90.f;
  world.step_frame(1.f / 60.f);
  const Vec3 f = camera_object->forward();
  EXPECT_GT(f.x, 0.01f);
  // A z above 0.5 means that less than 60 of the 90 degrees were turned in this frame.
  EXPECT_GT(f.z, 0.5f);  // only part of the way after one frame
  world.run_for(3.f);
  expect_near(camera_object->forward(), {1, 0, 0}, "settled");
  expect_near(camera_object->position(), {-4, 1.6f, 0}, "settled on the orbit");
}

TEST_F(OrbitCameraTest, ThePlayerTurnsItWithTheMouseXAxisOnlyWhenAllowed) {
  world.input().set_axis("Mouse X", 5.f);
  world.step_frame(1.f / 60.f);
  EXPECT_FLOAT_EQ(orbit->angleH, 0.f) << "no turning unless mouse_x_turn_deg is set";
  orbit->mouse_x_turn_deg = 2.f;
  // The axis keeps its value between frames, and each frame adds axis times factor: 5 * 2 = 10
  // degrees, so 30 after three. The frame time does not scale it.
  for (int i = 0; i < 3; ++i) world.step_frame(1.f / 60.f);
  EXPECT_FLOAT_EQ(orbit->angleH, 30.f);
  world.input().set_axis("Mouse X", -2.5f);
  world.step_frame(1.f / 60.f);
  EXPECT_FLOAT_EQ(orbit->angleH, 25.f);
}

TEST(CameraTest, TheActiveCameraIsTheFirstLiveOne) {
  register_engine_types();
  World world;
  GameObject& cutscene = world.create_object("CutSceneCamera");
  Camera& first = cutscene.add_component<Camera>();
  Camera& second = world.create_object("PlayerCamera").add_component<Camera>();
  EXPECT_EQ(Camera::active(world), &first);
  // Both ways of dropping out are tried, an inactive object and a disabled component. They count
  // at once, with no frame stepped between.
  cutscene.set_active(false);
  EXPECT_EQ(Camera::active(world), &second);
  second.set_enabled(false);
  EXPECT_EQ(Camera::active(world), nullptr);
}

}  // namespace
}  // namespace engine
