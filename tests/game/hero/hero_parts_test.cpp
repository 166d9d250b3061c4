// The hero's and the vehicles' small components.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/touch_controls.h"
#include "game/hero/robot_controller.h"
#include "tests/game/hero/hero_world.h"

namespace {

using rh_test::HeroWorld;
using rh_test::same_place;

// Whatever set the binding before, it follows the joystick's visibility.
class JoystickBinding : public testing::TestWithParam<bool> {};

// The binding is set to the parameter before each toggle. With true the hiding has to clear it,
// with false the showing has to set it; the other half of each run checks that a value already
// right stays so.
TEST_P(JoystickBinding, FollowsVisibility) {
  HeroWorld w;
  w.start();
  engine::GameObject& stick_object = w.world.create_object("FlyStick");
  auto& stick = stick_object.add_component<engine::OnScreenJoystick>();
  stick_object.add_component<game::JoystickBindingOnOff>();
  stick.set_binding_enabled(GetParam());
  stick_object.set_active(false);
  EXPECT_FALSE(stick.binding_enabled());
  stick.set_binding_enabled(GetParam());
  stick_object.set_active(true);
  EXPECT_TRUE(stick.binding_enabled());
}

INSTANTIATE_TEST_SUITE_P(BindingBefore, JoystickBinding, testing::Bool());

TEST(MarkerPlacing, SetRoboPosAndVehicleCamPosPutTheirObjectOnTheMarkerWhenEnabled) {
  HeroWorld w;
  w.start();
  engine::GameObject& marker = w.world.create_object("Marker");
  marker.set_position_and_rotation({4.f, 1.f, -6.f}, engine::quat_from_euler_deg({0.f, 135.f, 0.f}));
  engine::GameObject& robot = w.world.create_object("Robot");
  // Robot and holder stay off until their fields are filled, because the placing happens on
  // enabling and needs the marker by then.
  robot.set_active(false);
  robot.add_component<game::SetRoboPos>().roboPos = marker;
  engine::GameObject& holder = w.world.create_object("CamHolder");
  holder.set_active(false);
  // The object moved here is cam, not the holder the component sits on, so enabling the holder
  // must reach across to it.
  engine::GameObject& cam = w.world.create_object("Cam");
  auto& cam_pos = holder.add_component<game::KX_VehicleCamPos>();
  cam_pos.cam = cam;
  cam_pos.camPos = marker;

  robot.set_active(true);
  holder.set_active(true);
  EXPECT_TRUE(same_place(robot, marker));
  EXPECT_TRUE(same_place(cam, marker));

  // Each time it is enabled again.
  robot.set_active(false);
  // Takes the robot off the marker, so only a second placing can bring it back.
  robot.set_position({0.f, 0.f, 0.f});
  robot.set_active(true);
  EXPECT_TRUE(same_place(robot, marker));
}

}  // namespace
