// The ambulance meeting the pick-up and drop zones through the physics
// contacts: parking and the hero's step-out, the flying ambulance switching
// back to the ground first, and the drop zone completing the level once.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/control/car_controller.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/text_label.h"
#include "tests/game/hero/hero_world.h"

namespace {

using rh_test::HeroWorld;
using rh_test::same_place;

// In these cases index equals level for mode 1 and level plus 10 for mode 2, so mode 2 level 4 is
// index 14. The name becomes the test's suffix, so it must be unique and hold letters, digits or
// underscores only.
struct LevelCase {
  std::string name;
  int mode;
  int level;
  int vehicle;
  int index;  // the rescue catalogue index
};

// GoogleTest finds this by argument-dependent lookup and prints the name in its messages in place
// of the struct's raw bytes.
void PrintTo(const LevelCase& c, std::ostream* out) { *out << c.name; }

const LevelCase kVehicleLevels[] = {
    {"City0Ambulance0", 1, 0, 0, 0},
    {"City2Ambulance1", 1, 2, 1, 2},
    {"City8Ambulance3", 1, 8, 3, 8},
    {"Jungle4Ambulance2", 2, 4, 2, 14},
};

class AmbulanceZones : public testing::TestWithParam<LevelCase> {
 protected:
  // The ambulance gets a dynamic body and control, the reverse of what expect_stepped_out wants,
  // so those checks can pass only if the contact changed them.
  void SetUp() override {
    w.choose_level(GetParam().mode, GetParam().level, GetParam().vehicle);
    w.start();
    w.manager().GamePlay();
    ASSERT_EQ(w.manager().LevelCount, GetParam().index);
    // Driving: the body is dynamic and the player has the wheel.
    engine::require_component<engine::Rigidbody>(w.manager().Ambulance).set_kinematic(false);
    engine::require_component<engine::CarController>(w.manager().Ambulance).set_control(true);
    w.manager().Ambulance->set_position({3.f, 0.f, 4.f});
  }

  // The end state shared by both ways into the pick-up zone, checked right after touch, which has
  // stepped just past 0.02 s of game time. The text must therefore still be step 0, for index 14
  // "L14 step 0", with the timed first step yet to come.
  void expect_stepped_out() {
    const int index = GetParam().index;
    engine::GameObject& ambulance = *w.manager().Ambulance;
    EXPECT_TRUE(ambulance.active_in_hierarchy());
    EXPECT_TRUE(same_place(ambulance, w.record_part(index, "PickPoint")));
    EXPECT_TRUE(engine::require_component<engine::Rigidbody>(w.manager().Ambulance).is_kinematic);
    EXPECT_FALSE(engine::require_component<engine::CarController>(w.manager().Ambulance).control);
    EXPECT_FALSE(w.object("VehicleCamera").active_self());
    EXPECT_FALSE(w.object("VehicleCanvas").active_self());
    EXPECT_TRUE(w.hero().active_self());
    EXPECT_TRUE(same_place(w.hero(), *engine::require_component<game::AmbulanceController>(w.manager().Ambulance).PlayerPoint));
    EXPECT_TRUE(w.object("PlayerCamera").active_self());
    EXPECT_TRUE(w.object("TouchPad").active_self());
    EXPECT_FALSE(w.object("PlayerCanvas").active_self()) << "the on-foot controls wait for the first step";
    EXPECT_TRUE(w.object("Hud/Workingpannel").active_self());
    EXPECT_EQ(w.manager().InstructionText->text(), "L" + std::to_string(index) + " step 0");
    EXPECT_FALSE(w.object("VehicleMinimap").active_self());
    EXPECT_FALSE(w.record_part(index, "WayToPick").active_self());
    EXPECT_FALSE(engine::require_component<game::AmbulanceController>(w.manager().Ambulance).Arrow->active_self());
    EXPECT_EQ(w.world.find_with_tag("PickCollider"), nullptr) << "the pick-up zone goes in the same contact";
  }

  HeroWorld w;
};

// WorkingCount is read on both sides of the 5 s delay: 0 right after the contact and 1 after a
// further 5.2 s, the extra 0.2 s leaving room for frame rounding.
TEST_P(AmbulanceZones, DrivingIntoThePickUpZoneParksAndLetsTheHeroOut) {
  w.touch(w.ambulance_collider(), w.zone_collider("PickCollider"));
  expect_stepped_out();
  EXPECT_EQ(w.manager().WorkingCount, 0);
  w.game_seconds(5.2);
  EXPECT_EQ(w.manager().WorkingCount, 1) << "the first step begins 5 s after the step-out";
  // The streamed part runs only when the expectation fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

TEST_P(AmbulanceZones, FlyingIntoThePickUpZoneLandsTheGroundAmbulanceFirst) {
  w.switcher().FlyControlsHandler();
  engine::GameObject& flying = w.object("FlyingAmbulance");
  ASSERT_TRUE(flying.active_self());
  ASSERT_FALSE(w.manager().Ambulance->active_self());
  // Switching to the ground puts the ground ambulance where the flying one is, here (-40, 15, 22),
  // so parking has to come after the switch for it to end on PickPoint.
  flying.set_position({-40.f, 15.f, 22.f});

  w.touch(w.flying_collider(), w.zone_collider("PickCollider"));
  EXPECT_FALSE(flying.active_self());
  for (int k = 0; k < HeroWorld::kFlyingModels; ++k)
    EXPECT_FALSE(w.object("FlyingAmbulance/Model" + std::to_string(k)).active_self()) << k;
  EXPECT_TRUE(w.object("FlyButton").active_self());
  EXPECT_FALSE(w.object("GroundButton").active_self());
  expect_stepped_out();
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

// Goes through the pick-up first, because the drop zone is looked up by tag and zone_collider
// throws when there is none; the assert on the tag stops the test before that.
TEST_P(AmbulanceZones, TheDropZoneCompletesTheLevelOnce) {
  w.touch(w.ambulance_collider(), w.zone_collider("PickCollider"));
  w.manager().DoorButtonFun();  // back into the ambulance; the drop zone appears at the hospital
  ASSERT_NE(w.world.find_with_tag("DropCollider"), nullptr);
  ASSERT_FALSE(w.object("Outcome/Complete").active_self());
  // Read after the pick-up and before the drop, so the difference of 1800 belongs to the
  // completion alone.
  const int coins = w.read("Coins");

  w.touch(w.ambulance_collider(), w.zone_collider("DropCollider"));
  EXPECT_TRUE(w.object("Outcome/Complete").active_self());
  // HeroWorld creates Banner shown and Complete hidden, so both checks need the completion to have
  // switched them.
  EXPECT_FALSE(w.object("Outcome/Banner").active_self());
  EXPECT_EQ(w.read("Coins"), coins + 1800);
  EXPECT_EQ(w.world.find_with_tag("DropCollider"), nullptr);

  w.game_seconds(1.0);
  EXPECT_EQ(w.read("Coins"), coins + 1800) << "a destroyed zone sends no second contact";
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

TEST_P(AmbulanceZones, OtherVolumesLeaveTheAmbulanceAlone) {
  engine::GameObject& volume = w.world.create_object("Puddle");
  // This tag belongs to the hero's working points, so the ambulance has to tell tags apart and not
  // react to whatever trigger it meets.
  volume.set_tag("WorkingCollider");
  w.touch(w.ambulance_collider(), HeroWorld::collider_of(volume, true));
  EXPECT_TRUE(w.object("VehicleCamera").active_self());
  EXPECT_FALSE(w.hero().active_self());
  EXPECT_NE(w.world.find_with_tag("PickCollider"), nullptr);
  EXPECT_NE(w.world.find("Puddle"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(VehicleLevels, AmbulanceZones, testing::ValuesIn(kVehicleLevels),
                         [](const auto& info) { return info.param.name; });

// The switch shows the chosen ambulance's flying model only and hands the
// mini-map to the body in use.
class FlyingSwitch : public testing::TestWithParam<int> {};

// Goes out and back. Before each switch the body in use gets a new position, (5, 0, 9) for the
// ground and (-12, 20, 3) for the air, so same_place shows that the place is handed over in both
// directions.
TEST_P(FlyingSwitch, ShowsTheChosenFlyingModelOnly) {
  const int vehicle = GetParam();
  HeroWorld w;
  w.choose_level(1, 0, vehicle);
  w.start();
  w.manager().GamePlay();
  engine::GameObject& ground = *w.manager().Ambulance;
  ground.set_position({5.f, 0.f, 9.f});
  engine::GameObject& flying = w.object("FlyingAmbulance");

  w.switcher().FlyControlsHandler();
  for (int k = 0; k < HeroWorld::kFlyingModels; ++k)
    EXPECT_EQ(w.object("FlyingAmbulance/Model" + std::to_string(k)).active_self(), k == vehicle) << k;
  EXPECT_TRUE(same_place(flying, ground));
  EXPECT_FALSE(ground.active_self());
  EXPECT_TRUE(w.object("FlyControls").active_self());
  EXPECT_FALSE(w.object("GroundControls").active_self());
  EXPECT_FALSE(w.object("AmbulanceShadow").active_self());
  EXPECT_EQ(w.minimap_follows(), &flying);

  flying.set_position({-12.f, 20.f, 3.f});
  w.switcher().GroundControlsHandler();
  for (int k = 0; k < HeroWorld::kFlyingModels; ++k)
    EXPECT_FALSE(w.object("FlyingAmbulance/Model" + std::to_string(k)).active_self()) << k;
  EXPECT_TRUE(ground.active_self());
  EXPECT_TRUE(same_place(ground, flying));
  EXPECT_TRUE(w.object("GroundControls").active_self());
  EXPECT_FALSE(w.object("FlyControls").active_self());
  EXPECT_EQ(w.minimap_follows(), &ground);
}

INSTANTIATE_TEST_SUITE_P(AmbulanceNumbers, FlyingSwitch, testing::Values(0, 1, 2, 3));

// The forward button drives the flying ambulance's speed from the next frame.
struct SpeedCase {
  std::string name;
  bool held;
  bool hide_controls;  // the flying controls are hidden while the button is held
  float speed;
};

void PrintTo(const SpeedCase& c, std::ostream* out) { *out << c.name; }

class FlyingSpeed : public testing::TestWithParam<SpeedCase> {};

// Two frames are stepped. The first brings the speed to 25, so a later 0 is a real stop and not
// the starting value; the second follows the release or the hiding.
TEST_P(FlyingSpeed, FollowsTheForwardButton) {
  const SpeedCase& c = GetParam();
  HeroWorld w;
  w.choose_level(1, 0);
  w.start();
  w.manager().GamePlay();
  // Added while FlyControls is still hidden and before FlyControlsHandler shows it, so
  // flyController is set by the time the object is enabled.
  auto& release = w.object("FlyControls").add_component<game::FlyInputDisable>();
  release.flyController = w.switcher();
  w.switcher().FlyControlsHandler();
  auto* flight = w.object("FlyingAmbulance").get_component<engine::FlightSystem>();
  ASSERT_NE(flight, nullptr);

  w.switcher().move_forward(true);
  w.world.step_frame(HeroWorld::kFrame);
  ASSERT_FLOAT_EQ(flight->speed, 25.f);
  if (!c.held) w.switcher().move_forward(false);
  // In the hidden case no release is sent, so the stop has to come from the controls being
  // switched off.
  if (c.hide_controls) w.object("FlyControls").set_active(false);
  w.world.step_frame(HeroWorld::kFrame);
  EXPECT_FLOAT_EQ(flight->speed, c.speed);
}

const SpeedCase kSpeeds[] = {
    {"Held", true, false, 25.f},
    {"Released", false, false, 0.f},
    {"ControlsHiddenWhileHeld", true, true, 0.f},
};

INSTANTIATE_TEST_SUITE_P(Button, FlyingSpeed, testing::ValuesIn(kSpeeds),
                         [](const auto& info) { return info.param.name; });

}  // namespace
