// The cameras of the vehicle selection screen: the ambulance screen's
// CameraRotator in the shipped scene (its slow circling, a drag, the field of
// view), and KX_SelectionCam on a camera of its own.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/render/camera.h"
#include "game/menus/selection_cameras.h"
#include "tests/game/menus/shop_world.h"
#include "tests/support/test_world.h"

namespace {

using rh_test::ShopWorld;

// Degrees round the up axis of `p` about `centre`, 0 along +z, turning toward +x.
float bearing(const engine::Vec3& p, const engine::Vec3& centre) {
  // The x difference goes first in atan2, which puts 0 on +z: a point straight along +x gives
  // atan2(1, 0), or 90 degrees. Height is ignored.
  return glm::degrees(std::atan2(p.x - centre.x, p.z - centre.z));
}

// The smallest turn from `from` to `to`, degrees, -180..180.
float turn(float from, float to) { return std::remainder(to - from, 360.f); }

// Height is left out so that the radius of the circle and the height of the camera can be checked
// apart.
float distance_flat(const engine::Vec3& a, const engine::Vec3& b) { return glm::length(engine::Vec2(a.x - b.x, a.z - b.z)); }

class CameraRotatorInTheScene : public testing::Test {
 protected:
  // Mode is saved before the screen opens, and the pointers are taken after it, because they refer
  // to objects of the loaded scene. A fatal failure here keeps the test body from running with a
  // null rotator.
  void SetUp() override {
    w.set("Mode", 1);
    w.open_selection();
    camera = &w.object("AmbulanceScreen/Camera");
    rotator = camera->get_component<game::CameraRotator>();
    ASSERT_NE(rotator, nullptr);
    centre = rotator->vehicleRoot->position();
  }
  // The frames' turn, once x has settled.
  float settled_turn_per_frame() {
    // x eases toward its target, so a frame measured too early would show a turn still changing.
    w.game_seconds(3.0);
    const float before = bearing(camera->position(), centre);
    w.frames(1);
    return turn(before, bearing(camera->position(), centre));
  }
  // Looks up the active camera at each call and so reads the value as last changed by the frames.
  float field_of_view() { return engine::Camera::active(w.world)->field_of_view; }

  ShopWorld w;
  engine::GameObject* camera = nullptr;
  game::CameraRotator* rotator = nullptr;
  engine::Vec3 centre{0.f};
};

TEST_F(CameraRotatorInTheScene, CirclesSlowlyAroundTheTurntableKeepingItInView) {
  const float radius = distance_flat(camera->position(), centre);
  const float height = camera->position().y;
  // The dot product is the cosine of the angle between the view and the line to the centre. The
  // camera need not point exactly at the centre; the value only has to stay the same while it
  // circles.
  const engine::Vec3 to_centre = glm::normalize(centre - camera->position());
  const float aim = glm::dot(camera->forward(), to_centre);

  const float step = settled_turn_per_frame();
  // Undragged, x settles at a fiftieth of the rotate speed, and the frame then turns the camera by
  // x degrees.
  EXPECT_NEAR(rotator->x, rotator->cameraRotateSpeed * 0.02f, 1e-4f);
  EXPECT_NEAR(std::abs(step), rotator->x, 1e-3f) << "one turn a frame while nobody drags";
  EXPECT_NEAR(distance_flat(camera->position(), centre), radius, 1e-3f);
  EXPECT_NEAR(camera->position().y, height, 1e-4f);
  EXPECT_NEAR(glm::dot(camera->forward(), glm::normalize(centre - camera->position())), aim, 1e-4f)
      << "it turns with its place, so what it looked at stays in view";
}

struct DragCase {
  std::string name;
  float mouse_x;   // the frame's "Mouse X"
  float expected;  // x once settled: the drag, clamped to -2..2, times the speed
  friend void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }
};

// Takes the opened screen and the measuring helpers from the scene fixture, and adds only the
// parameter.
class CameraRotatorDrag : public CameraRotatorInTheScene, public testing::WithParamInterface<DragCase> {};

TEST_P(CameraRotatorDrag, TurnsTwiceAFrameByTheClampedDrag) {
  const DragCase& c = GetParam();
  // The drag is set before the settling time, so x settles on the drag and not on the idle value.
  // With a mouse move of 7 the clamp gives 2, x becomes 2 times the speed, and one frame turns the
  // camera by 4 times the speed.
  w.world.input().set_pointer_held(true);
  w.world.input().set_axis("Mouse X", c.mouse_x);
  const float step = settled_turn_per_frame();
  EXPECT_NEAR(rotator->x, c.expected * rotator->cameraRotateSpeed, 1e-3f);
  EXPECT_NEAR(std::abs(step), std::abs(2.f * rotator->x), 1e-2f);
  // With no movement the turn is about zero and its sign means nothing, so HeldStill skips the
  // direction check.
  if (c.expected != 0.f) {
    EXPECT_EQ(step > 0.f, rotator->x > 0.f) << "the way round of the drag";
  }

  // Let go: back to the slow circling.
  w.world.input().set_pointer_held(false);
  // "Mouse X" is left at the value of the drag, so the return to the idle speed also shows that
  // the axis counts only while the pointer is held.
  w.game_seconds(3.0);
  EXPECT_NEAR(rotator->x, rotator->cameraRotateSpeed * 0.02f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Table, CameraRotatorDrag,
                         testing::Values(DragCase{"Right", 1.f, 1.f}, DragCase{"Left", -0.5f, -0.5f},
                                         DragCase{"FastRightIsClamped", 7.f, 2.f},
                                         DragCase{"FastLeftIsClamped", -3.f, -2.f},
                                         DragCase{"HeldStill", 0.f, 0.f}),
                         rh_test::CaseName());

TEST_F(CameraRotatorInTheScene, EasesTheFieldOfViewInTo48) {
  const float start = field_of_view();
  ASSERT_GT(start, game::CameraRotator::kNearFieldOfView) << "the scene opens wider";
  w.game_seconds(0.5);
  // After half a second the value must lie strictly between the start and the near limit, which
  // tells easing apart from a jump.
  const float eased = field_of_view();
  EXPECT_LT(eased, start);
  EXPECT_GT(eased, game::CameraRotator::kNearFieldOfView);
  w.game_seconds(8.0);
  EXPECT_NEAR(field_of_view(), game::CameraRotator::kNearFieldOfView, 0.01f);

  // A drag keeps the view within 48..60.
  engine::Camera::active(w.world)->field_of_view = 75.f;
  w.world.input().set_pointer_held(true);
  w.frames(1);
  EXPECT_LE(field_of_view(), game::CameraRotator::kWideFieldOfView);
  EXPECT_GE(field_of_view(), game::CameraRotator::kNearFieldOfView);
}

// ---------------------------------------------------------------------------

struct CircleCase {
  std::string name;
  float time_scale;
  friend void PrintTo(const CircleCase& c, std::ostream* os) { *os << c.name; }
};

class SelectionCam : public testing::TestWithParam<CircleCase> {};

TEST_P(SelectionCam, LooksAtItsTargetAndStepsSidewaysEachPhysicsStep) {
  const CircleCase& c = GetParam();
  ShopWorld w;
  const engine::Problems problems = w.content.load_scene_text(R"(
objects:
  - {name: Target, position: [0, 1, 0]}
  - name: Eye
    position: [0, 2, -6]
    components:
      - {type: Camera}
      - {type: KX_SelectionCam, target: Target, speed: 0.05}
)");
  ASSERT_TRUE(problems.empty()) << problems.front().to_string();
  w.world.set_time_scale(c.time_scale);
  engine::GameObject& eye = w.object("Eye");
  const engine::Vec3 target(0.f, 1.f, 0.f);
  // The eye starts straight behind the target, at a bearing of 180 degrees, where the angle wraps.
  // turn() takes the short way round, so the wrap does not spoil the difference.
  const float start = bearing(eye.position(), target);
  const float radius = distance_flat(eye.position(), target);

  w.game_seconds(1.0);  // 50 physics steps
  // The number of steps is taken as 50 at either time scale, and the scale lengthens each step
  // instead: 2.5 units in all at scale 1, and 5 at scale 2.
  const float travelled = 50.f * 0.05f * c.time_scale;
  // Angle times radius gives the arc. The steps are short straight lines and the radius grows a
  // little, so the match is held to 2 percent only.
  EXPECT_NEAR(glm::radians(std::abs(turn(start, bearing(eye.position(), target)))) * radius, travelled,
              0.02f * travelled)
      << "about speed x time scale a step round the target";
  EXPECT_NEAR(eye.position().y, 2.f, 1e-4f);
  // Each sideways step of s leaves it sqrt(r^2 + s^2) from the target: a slow drift out.
  const float step = 0.05f * c.time_scale;
  // From a radius of 6, scale 1 gives the root of 36.125, about 6.010, and scale 2 the root of
  // 36.5, about 6.042.
  EXPECT_NEAR(distance_flat(eye.position(), target), std::sqrt(radius * radius + 50.f * step * step), 1e-3f);
  const float aim = glm::dot(eye.forward(), glm::normalize(target - eye.position()));
  EXPECT_GT(aim, 0.999f) << "it looks at the target";
}

INSTANTIATE_TEST_SUITE_P(Table, SelectionCam,
                         testing::Values(CircleCase{"AtTimeScale1", 1.f}, CircleCase{"AtTimeScale2", 2.f}),
                         rh_test::CaseName());

}  // namespace
