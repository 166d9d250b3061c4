// The hero's and the vehicles' small components, and the stunt contacts of
// the robot while the stunt manager does not yet offer the car hand-over.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/ui/touch_controls.h"
#include "game/hero/robot_controller.h"
#include "game/stunts/stunt_game_manager.h"
#include "tests/game/hero/hero_world.h"

namespace {

using rh_test::HeroWorld;
using rh_test::same_place;

long log_count(engine::World& world, const std::string& line) {
  const auto& lines = world.log().lines();
  return std::count_if(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(line) != std::string::npos; });
}

class CarChoice : public testing::TestWithParam<const char*> {};

TEST_P(CarChoice, HidesEveryCarZoneAndShowsTheFade) {
  HeroWorld w;
  w.choose_level(1, 1);
  w.start();
  w.manager().GamePlay();
  w.world.create_object("StuntManager").add_component<game::StuntGameManager>();
  for (const char* tag : {"DrivingCar", "DrivingCar2", "DrivingCar3"}) w.world.create_object(tag).set_tag(tag);
  w.object("Hud/FadingPanel").set_active(false);
  engine::GameObject& zone = w.object(GetParam());

  w.touch(w.hero_collider(), HeroWorld::collider_of(zone, true));
  EXPECT_TRUE(w.object("Hud/FadingPanel").active_self());
  for (const char* tag : {"DrivingCar", "DrivingCar2", "DrivingCar3"})
    EXPECT_FALSE(w.object(tag).active_self()) << tag;
  EXPECT_EQ(log_count(w.world, "StuntGameManager has no TransformIntoCar"), 1);
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

INSTANTIATE_TEST_SUITE_P(Zones, CarChoice, testing::Values("DrivingCar", "DrivingCar2", "DrivingCar3"));

// Whatever set the binding before, it follows the joystick's visibility.
class JoystickBinding : public testing::TestWithParam<bool> {};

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
  robot.set_active(false);
  robot.add_component<game::SetRoboPos>().roboPos = marker;
  engine::GameObject& holder = w.world.create_object("CamHolder");
  holder.set_active(false);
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
  robot.set_position({0.f, 0.f, 0.f});
  robot.set_active(true);
  EXPECT_TRUE(same_place(robot, marker));
}

}  // namespace
