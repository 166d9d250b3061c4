// What the stunt car meets on the course: stunt spots, checkpoints, grip
// zones, the finish and the fail zones; its air resistance and road grip;
// the pause and the level timer of a stunt level.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/control/car_controller.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/text_label.h"
#include "game/hud/timer_script.h"
#include "game/rescue/kx_game_manager.h"
#include "game/stunts/end_point_check.h"
#include "game/stunts/handle_tyre_grip.h"
#include "game/stunts/hero_stunt.h"
#include "game/stunts/stunt_fail_check.h"
#include "game/stunts/stunt_game_manager.h"
#include "tests/game/stunts/stunt_world.h"
#include "tests/support/test_world.h"

namespace {

using rh_test::StuntWorld;
using rh_test::near;
using rh_test::same_place;

// Several expected values below follow from this number: the level's limit is 100 + 10 = 110
// seconds, and the event names end in "Level10".
constexpr int kLevel = 10;  // a car level
constexpr int kCar = 6;

// A car level in play, driving car kCar.
class StuntCar : public testing::Test {
 protected:
  // Level, car and coins are all set before start(), so the level opens with them. The assertion
  // matters to every test here: car() looks the car up by kCar, not through the manager, and if
  // another car were being driven the test body would not run at all.
  void SetUp() override {
    w.choose(kLevel, kCar);
    w.set("Coins", 100);
    w.start();
    ASSERT_EQ(w.manager().mainCar.get(), &car());
  }
  engine::GameObject& car() { return w.car(kCar); }
  engine::GameObject& figure() { return w.object("MegaRamp/Cars/Car" + std::to_string(kCar) + "/Hero"); }
  // This and the accessors below dereference the found component without a check, so they may only
  // be used on a car that carries it.
  game::HeroStunt& stunt() { return *car().get_component<game::HeroStunt>(); }
  engine::Animator& figure_animator() { return *figure().get_component<engine::Animator>(); }
  engine::Rigidbody& body() { return *car().get_component<engine::Rigidbody>(); }
  game::KX_GameManager& rescue() { return *game::KX_GameManager::instance; }
  // Measured from the car, so the value does not depend on where the car stands. About 0.5 is the
  // seat and 3 is the stage.
  float figure_height() { return figure().position().y - car().position().y; }

  StuntWorld w;
};

// ---------------------------------------------------------------------------
// Stunt spots

TEST_F(StuntCar, AStuntSpotRaisesThePerformingFigureOnce) {
  // All times below count from the moment touch() returns. The checks sit just before and just
  // after each change: "Magic" goes on by 1.15 s, goes off between 4.05 and 4.15 s, and the figure
  // is hidden between 5.05 and 5.15 s.
  engine::GameObject& spot = w.zone("Spot", "HeroStunt");
  w.touch(car(), spot);
  const double entered = w.world.time().game_time;
  // The first touch takes the HeroStunt tag away, so the same zone no longer reads as a stunt spot
  // on a later contact.
  EXPECT_EQ(spot.tag(), "Untagged");
  EXPECT_TRUE(figure().active_in_hierarchy());
  EXPECT_TRUE(stunt().up);

  // From the seat at 0.5 to the stage at 3 is 2.5 units, which takes about 0.83 s at 3 units per
  // second, so the rise is over by now and "Magic" has not begun yet.
  w.until(entered, 1.0);
  EXPECT_NEAR(figure_height(), 3.f, 0.1f) << "risen to the stage at 3 units per second";
  EXPECT_FALSE(stunt().up);
  EXPECT_FALSE(figure_animator().get_bool("Magic"));
  w.until(entered, 1.15);
  EXPECT_TRUE(figure_animator().get_bool("Magic"));
  w.until(entered, 4.05);
  EXPECT_TRUE(figure_animator().get_bool("Magic"));
  w.until(entered, 4.15);
  EXPECT_FALSE(figure_animator().get_bool("Magic"));
  EXPECT_TRUE(stunt().down);
  w.until(entered, 5.05);
  EXPECT_NEAR(figure_height(), 0.5f, 0.1f) << "back on its seat";
  EXPECT_TRUE(figure().active_in_hierarchy());
  w.until(entered, 5.15);
  EXPECT_FALSE(figure().active_in_hierarchy());

  // The second pass over the spot does nothing.
  w.physics.end_contact(StuntWorld::collider_of(car(), false), StuntWorld::collider_of(spot));
  // The old contact has to be over before the next touch, or that touch would not count as a new
  // enter and the check would prove nothing.
  w.frames(2);
  w.touch(car(), spot);
  EXPECT_FALSE(figure().active_in_hierarchy());
  EXPECT_FALSE(stunt().up);
  // Waits on, so that a rise that began late would show as well.
  w.frames(120);
  EXPECT_FALSE(figure().active_in_hierarchy());
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

// A slow frame never carries the figure past its stage.
TEST_F(StuntCar, TheFigureStopsAtItsStageWhateverTheFrameTime) {
  // At 3 units per second a step of 0.5 s is worth 1.5 units. After the two short steps the figure
  // is at about 1.1, and the long ones would take it to 2.6 and then 4.1 if the stage at 3 did not
  // hold it.
  w.touch(car(), w.zone("Spot", "HeroStunt"));
  w.world.step_frame(0.1f);
  w.world.step_frame(0.1f);
  // The limit of 20 steps ends the loop even if the rise never finishes; the check after it then
  // reports that.
  for (int i = 0; i < 20 && stunt().up; ++i) w.world.step_frame(0.5f);
  EXPECT_FALSE(stunt().up);
  EXPECT_LE(figure_height(), 3.f + 1e-4f);
}

// ---------------------------------------------------------------------------
// Checkpoints and grip zones

TEST_F(StuntCar, ACheckpointWorksOnceAndMovesTheRespawnPoint) {
  // Both zones carry the same tag, so what counts is which was touched last. A used checkpoint is
  // switched off, which is why driving back over the first cannot move the respawn point
  // backwards.
  engine::GameObject& first = w.zone("Checkpoint1", "RespawnPosition");
  engine::GameObject& second = w.zone("Checkpoint2", "RespawnPosition");
  w.touch(car(), first);
  EXPECT_FALSE(first.active_self());
  EXPECT_EQ(w.manager().respawnPosition.get(), &first);
  w.touch(car(), second);
  EXPECT_EQ(w.manager().respawnPosition.get(), &second);
  w.touch(car(), first);  // gone: the car drives through where it was
  EXPECT_EQ(w.manager().respawnPosition.get(), &second);
}

// The tags speak of the stunt, not of the grip: "stunt_on" disables HandleTyreGrip and "stunt_off"
// enables it again.
TEST_F(StuntCar, GripZonesSwitchTheRoadGripOffAndOn) {
  auto& grip = *car().get_component<game::HandleTyreGrip>();
  ASSERT_TRUE(grip.enabled());
  w.touch(car(), w.zone("RampStart", "stunt_on"));
  EXPECT_FALSE(grip.enabled());
  w.touch(car(), w.zone("RampEnd", "stunt_off"));
  EXPECT_TRUE(grip.enabled());
}

// ---------------------------------------------------------------------------
// The finish

TEST_F(StuntCar, TheFinishStopsARunningPerformAndTheFigureDancesOn) {
  for (int k = 0; k < StuntWorld::kCars; ++k) w.car(k).set_active(true);  // every vehicle's sounds play
  w.touch(car(), w.zone("Spot", "HeroStunt"));
  // "Magic" is on from about 1.1 to 4.1 s after the spot, so 2 s lands well inside it.
  w.game_seconds(2.0);  // in the middle of Perform: "Magic" on
  ASSERT_TRUE(figure_animator().get_bool("Magic"));
  // The car arrives at speed, so being parked exactly on CarPark cannot come from it having stood
  // still.
  body().velocity = {0.f, 0.f, 30.f};

  w.touch(car(), w.object("MegaRamp/EndPoint"));
  const double finished = w.world.time().game_time;
  EXPECT_TRUE(same_place(car(), w.object("MegaRamp/EndPoint/CarPark")));
  EXPECT_TRUE(w.active("MegaRamp/EndPoint/Celebration"));
  EXPECT_TRUE(w.active("MegaRamp/EndPoint/FinalCam"));
  // Switching HeroStunt off is what goes with the figure staying visible: a Perform that ran on
  // would hide it.
  EXPECT_FALSE(stunt().enabled());
  EXPECT_TRUE(figure().active_in_hierarchy());
  const int dance = figure_animator().get_integer("Random");
  EXPECT_GE(dance, 1);
  EXPECT_LE(dance, 4);
  EXPECT_TRUE(figure_animator().apply_root_motion);
  // The parked car stays a normal moving body. It is held by the heavy drag of 40 and by its
  // controller being off, not by being made kinematic.
  EXPECT_FALSE(body().is_kinematic);
  EXPECT_FLOAT_EQ(body().drag, 40.f);
  EXPECT_FALSE(car().get_component<engine::CarController>()->enabled());
  for (int k = 0; k < StuntWorld::kCars; ++k)
    EXPECT_FALSE(w.active("MegaRamp/Cars/Car" + std::to_string(k) + "/All Audio Sources")) << "car " << k;
  for (const char* controls : {"RoboControls", "CarControls", "OtherButtons"})
    EXPECT_FALSE(w.active(std::string("MegaRamp/") + controls)) << controls;
  EXPECT_FALSE(rescue().TimeCount) << "the timer stops at the finish";

  // Perform would have hidden the figure 5.1 s after the spot; it dances on.
  w.until(finished, 4.9);
  // About 2 + 4.9 = 6.9 s have passed since the spot, well beyond the 5.1 s at which Perform would
  // have hidden the figure.
  EXPECT_TRUE(figure().active_in_hierarchy());
  EXPECT_FALSE(w.active("Canvas/Complete_Pannel"));
  // The reward comes with the panel, not on arrival: the coins are still 100 shortly before 5 s
  // and 100 + 1800 = 1900 just after.
  EXPECT_EQ(w.read("Coins"), 100);
  w.until(finished, 5.05);
  EXPECT_TRUE(w.active("Canvas/Complete_Pannel"));
  EXPECT_TRUE(figure().active_in_hierarchy());
  EXPECT_EQ(w.read("Coins"), 1900);
  EXPECT_EQ(w.events().back(), "Success_StuntModeLevel" + std::to_string(kLevel));
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

// A car whose collider sits on a part of it: the car is what arrives.
TEST_F(StuntCar, TheFinishParksTheCarWhateverPartOfItCameThrough) {
  // The contact is begun with this child's own collider, so the finish has to find its way from
  // the part to the car it belongs to.
  engine::GameObject& bumper = w.world.create_object("Bumper", &car());
  bumper.set_local_position({0.f, 0.4f, 2.2f});
  auto& box = bumper.add_component<engine::BoxCollider>();
  box.is_trigger = false;
  w.physics.begin_contact(box, StuntWorld::collider_of(w.object("MegaRamp/EndPoint")));
  w.frames(2);
  EXPECT_TRUE(same_place(car(), w.object("MegaRamp/EndPoint/CarPark")));
  // An unchanged local position shows that the car was moved with the bumper on it, rather than
  // the bumper being parked alone.
  EXPECT_TRUE(near(bumper.local_position(), {0.f, 0.4f, 2.2f}));
  EXPECT_TRUE(w.active("MegaRamp/EndPoint/Celebration"));
}

// The figure is put just under its stage for its dance.
TEST_F(StuntCar, TheDanceStartsJustBelowTheStage) {
  // No stunt spot is touched first, so the finish itself has to lift the figure from its seat to
  // the stage.
  w.touch(car(), w.object("MegaRamp/EndPoint"));
  // Read after the touch, because the stage belongs to the car and has moved with it to the
  // parking place.
  const engine::Vec3 stage = w.object("MegaRamp/Cars/Car" + std::to_string(kCar) + "/Stage").position();
  EXPECT_TRUE(near(figure().position(), stage - engine::Vec3(0.f, 0.1f, 0.f), 0.02f));
}

// With four equally likely moves, the chance that one is missing after 200 draws is about 4 ×
// 0.75^200, less than 1 in 10^24, so the test does not fail by bad luck.
TEST_F(StuntCar, TheDanceIsAlwaysOneOfTheFourMoves) {
  std::map<int, int> seen;
  engine::Collider& car_collider = StuntWorld::collider_of(car(), false);
  for (int i = 0; i < 200; ++i) {
    engine::GameObject& finish = w.world.create_object("Finish" + std::to_string(i));
    auto& check = finish.add_component<game::EndPointCheck>();
    check.particles = w.object("MegaRamp/EndPoint/Celebration");
    check.finalCam = w.object("MegaRamp/EndPoint/FinalCam");
    check.endCarPos = w.object("MegaRamp/EndPoint/CarPark");
    // A finish stops the timer and disables HeroStunt. Both are put back, so each round starts
    // like a level still in play.
    rescue().TimeCount = true;
    stunt().set_enabled(true);
    // Called directly, without the physics, so a round needs no frames and no time passes between
    // draws.
    check.on_trigger_enter(car_collider);
    ++seen[figure_animator().get_integer("Random")];
    w.world.destroy(finish);
  }
  for (const auto& [move, count] : seen) {
    EXPECT_GE(move, 1);
    EXPECT_LE(move, 4);
  }
  // Together with the range check above, four different keys can only be 1, 2, 3 and 4.
  EXPECT_EQ(seen.size(), 4u) << "each of the four moves comes up";
}

// ---------------------------------------------------------------------------
// What passes through the finish and the fail zones

class StuntZonePassThrough : public testing::TestWithParam<std::string> {};

TEST_P(StuntZonePassThrough, OnlyThePlayersCarEndsTheLevel) {
  StuntWorld w;
  w.choose(kLevel, kCar);
  w.start();
  engine::GameObject& other = w.world.create_object("Other");
  other.set_tag(GetParam());
  auto& other_body = other.add_component<engine::Rigidbody>();
  // The drag and the position below are set to values of their own, so that parking (which moves
  // the car and sets a drag of 40) would show at once.
  other_body.drag = 0.5f;
  other.set_position({1.f, 2.f, 3.f});
  engine::GameObject& fail_zone = w.zone("Abyss", "Untagged");
  fail_zone.add_component<game::StuntFailCheck>();

  w.touch(other, w.object("MegaRamp/EndPoint"));
  w.touch(other, fail_zone);
  // Longer than the 5 s between the finish and its panel, so a win that had been started would be
  // visible by now.
  w.game_seconds(5.5);
  EXPECT_TRUE(near(other.position(), {1.f, 2.f, 3.f}));
  EXPECT_FLOAT_EQ(other_body.drag, 0.5f);
  EXPECT_FALSE(w.active("MegaRamp/EndPoint/Celebration"));
  EXPECT_FALSE(w.active("Canvas/Complete_Pannel"));
  EXPECT_FALSE(w.active("Canvas/Fail_Pannel"));
  EXPECT_TRUE(game::KX_GameManager::instance->TimeCount);
  EXPECT_TRUE(w.active("MegaRamp/CarControls"));
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

// The values include a near miss, "player" in small letters, which must not pass for the player's
// car.
INSTANTIATE_TEST_SUITE_P(, StuntZonePassThrough, testing::Values("Untagged", "Destiny", "Vehicle", "player"),
                         [](const auto& info) {
                           return info.param == "player" ? std::string("LowerCasePlayer") : info.param;
                         });

TEST_F(StuntCar, AFailZoneFailsTheLevelOnce) {
  engine::GameObject& abyss = w.zone("Abyss", "Untagged");
  abyss.add_component<game::StuntFailCheck>();
  engine::GameObject& river = w.zone("River", "Untagged");
  river.add_component<game::StuntFailCheck>();
  // Counted before the first touch, so that the three touches below can be shown to add one event
  // and not three.
  const size_t events = w.events().size();

  w.touch(car(), abyss);
  EXPECT_FALSE(rescue().TimeCount);
  EXPECT_TRUE(w.active("Canvas/Fail_Pannel"));
  w.touch(car(), river);
  // Ending the contact lets the car enter the same zone anew, so the test covers both a second
  // fail zone and a return to the first.
  w.physics.end_contact(StuntWorld::collider_of(car(), false), StuntWorld::collider_of(abyss));
  w.frames(2);
  w.touch(car(), abyss);
  EXPECT_EQ(w.events().size(), events + 1);
  EXPECT_EQ(w.events().back(), "Fail_StuntModeLevel" + std::to_string(kLevel));
  EXPECT_FALSE(w.active("Canvas/Complete_Pannel"));
}

// After the finish nothing fails the level: neither a fail zone nor the
// limit running out during the celebration.
TEST_F(StuntCar, NothingFailsALevelWonAtTheFinish) {
  // With 2 s left, the limit would run out during the 5 s of celebration if the finish did not
  // stop the timer.
  w.timer().timeCount = 2.f;
  engine::GameObject& abyss = w.zone("Abyss", "Untagged");
  abyss.add_component<game::StuntFailCheck>();
  w.touch(car(), w.object("MegaRamp/EndPoint"));
  w.touch(car(), abyss);
  w.game_seconds(5.5);
  EXPECT_TRUE(w.active("Canvas/Complete_Pannel"));
  EXPECT_FALSE(w.active("Canvas/Fail_Pannel"));
  EXPECT_EQ(w.read("Coins"), 1900);
  // rfind with position 0 can only match at the very start, so this tests for the prefix "Fail_";
  // npos means the event does not have it.
  for (const std::string& e : w.events()) EXPECT_EQ(e.rfind("Fail_", 0), std::string::npos) << e;
}

// A car reaching the finish after the level failed wins nothing.
TEST_F(StuntCar, TheFinishAfterAFailDoesNothing) {
  engine::GameObject& abyss = w.zone("Abyss", "Untagged");
  abyss.add_component<game::StuntFailCheck>();
  w.touch(car(), abyss);
  w.touch(car(), w.object("MegaRamp/EndPoint"));
  w.game_seconds(5.5);
  EXPECT_FALSE(w.active("Canvas/Complete_Pannel"));
  EXPECT_FALSE(w.active("MegaRamp/EndPoint/Celebration"));
  EXPECT_EQ(w.read("Coins"), 100);
}

// ---------------------------------------------------------------------------
// Air resistance

TEST_F(StuntCar, BrakeDragGrowsByFramesToJustOver4AndNotAtTimeScale0) {
  // Each frame adds 0.25 times the time scale while the drag is below 4. From 0.05, 15 frames give
  // 0.05 + 15 × 0.25 = 3.8; that is still below 4, so the 16th gives 4.05, and there it stays. At
  // time scale 2 one frame adds 0.5, taking 1 to 1.5.
  stunt().brake = true;
  body().drag = 0.05f;
  w.frames(15);
  EXPECT_NEAR(body().drag, 3.8f, 1e-4f);
  w.frames(1);
  EXPECT_NEAR(body().drag, 4.05f, 1e-4f);
  w.frames(10);
  EXPECT_NEAR(body().drag, 4.05f, 1e-4f) << "it stops growing once at 4 or more";

  body().drag = 1.f;
  w.world.set_time_scale(0.f);
  w.frames(10);
  EXPECT_FLOAT_EQ(body().drag, 1.f);
  w.world.set_time_scale(2.f);
  w.frames(1);
  EXPECT_FLOAT_EQ(body().drag, 1.5f) << "by the time scale";
}

// A single frame brings it from 3 to 0.05, so the value is set outright and does not fade down.
TEST_F(StuntCar, WithoutBrakeTheDragIsKeptAt005) {
  body().drag = 3.f;
  w.frames(1);
  EXPECT_FLOAT_EQ(body().drag, 0.05f);
}

// ---------------------------------------------------------------------------
// Road grip

struct GripCase {
  std::string name;
  // Below 0.3 s the grip acts and above it the pull does. At exactly 0.3 neither does, since both
  // comparisons are strict, so the two flags are never both true.
  float air_time;
  bool grip;    // sideways push and downforce
  bool pulled;  // twice gravity down
};

// googletest finds this by argument-dependent lookup and prints the case's name instead of the
// bytes of the struct.
void PrintTo(const GripCase& c, std::ostream* out) { *out << c.name; }

class StuntGrip : public testing::TestWithParam<GripCase> {};

TEST_P(StuntGrip, ForcesOnEitherSideOfThreeTenthsOfASecond) {
  const GripCase& c = GetParam();
  rh_test::TestWorld w;
  engine::GameObject& car = w.world.create_object("Car");
  car.set_euler_angles({0.f, 90.f, 0.f});  // facing +x: its right is -z
  auto& body = car.add_component<engine::Rigidbody>();
  body.mass = 1000.f;
  auto& grip = car.add_component<game::HandleTyreGrip>();
  // This frame lets the components start, but it also advances airTime and may leave forces
  // behind. That is why airTime is set only afterwards and the pending forces are cleared before
  // the one call under test.
  w.frames(1);
  grip.airTime = c.air_time;
  // Given along the car's own axes, so xVel must come out as 2 and zVel as -10 although the car is
  // turned by 90 degrees.
  body.velocity = car.right() * 2.f + car.forward() * -10.f;  // sliding right while reversing
  body.clear_pending();

  grip.fixed_update();

  EXPECT_NEAR(grip.xVel, 2.f, 1e-4f);
  EXPECT_NEAR(grip.zVel, -10.f, 1e-4f);
  engine::Vec3 expected(0.f);
  // The sideways push is xVel × mass × -140 × step, against the slide. The downforce uses the size
  // of zVel, 10 and not -10, so it presses down in reverse too. With a step of 0.02 s, for
  // example, they are -5600 and 11000. The later pull, 2 × -9.81 × 1000 = -19620, is not scaled by
  // the step.
  const float step = w.world.time().fixed_delta;
  if (c.grip)
    expected = car.right() * (2.f * 1000.f * -140.f * step) + car.up() * -(55000.f * 10.f * step);
  if (c.pulled) expected = engine::Vec3(0.f, 2.f * -9.81f * 1000.f, 0.f);
  EXPECT_TRUE(near(body.pending_force(), expected, 0.5f));
}

INSTANTIATE_TEST_SUITE_P(, StuntGrip,
                         testing::Values(GripCase{"AtStart", 0.f, true, false},
                                         GripCase{"JustBefore", 0.29f, true, false},
                                         GripCase{"ExactlyThreeTenths", 0.3f, false, false},
                                         GripCase{"JustAfter", 0.31f, false, true},
                                         GripCase{"Long", 25.f, false, true}),
                         rh_test::CaseName{});

// airTime gains the scaled frame time while the component is enabled. Only the first frame and the
// last 29 count here, 30 frames or 0.5 s in all; the frames spent disabled or at time scale 0 add
// nothing.
TEST(StuntGripTime, GrowsByGameTimeOnlyWhileEnabled) {
  rh_test::TestWorld w;
  engine::GameObject& car = w.world.create_object("Car");
  car.add_component<engine::Rigidbody>();
  auto& grip = car.add_component<game::HandleTyreGrip>();
  grip.xVel = 5.f;
  grip.zVel = 5.f;
  w.frames(1);
  EXPECT_FLOAT_EQ(grip.airTime, rh_test::TestWorld::kFrame);
  grip.set_enabled(false);
  w.frames(30);
  EXPECT_FLOAT_EQ(grip.airTime, rh_test::TestWorld::kFrame);
  grip.set_enabled(true);
  w.world.set_time_scale(0.f);
  w.frames(30);
  EXPECT_FLOAT_EQ(grip.airTime, rh_test::TestWorld::kFrame);
  w.world.set_time_scale(1.f);
  w.frames(29);
  EXPECT_NEAR(grip.airTime, 0.5f, 1e-4f);
}

// ---------------------------------------------------------------------------
// Pause and the level timer

TEST_F(StuntCar, TheTimerCountsTheLevelsOwnLimit) {
  // start() has already used up one frame of the limit, yet the label still reads the full 110.
  EXPECT_NEAR(w.timer().timeCount, 100.f + kLevel - StuntWorld::kFrame, 1e-4f);
  EXPECT_EQ(w.object("Canvas/Timer").get_component<engine::TextLabel>()->text(), "110");
  w.game_seconds(110.0);
  EXPECT_TRUE(w.active("Canvas/Fail_Pannel"));
  EXPECT_FALSE(rescue().TimeCount);
  EXPECT_EQ(w.events().back(), "Fail_StuntModeLevel" + std::to_string(kLevel));
}

TEST_F(StuntCar, PauseAtTimeScale0FreezesTheCarTheTimerAndTheStunt) {
  stunt().brake = true;
  body().drag = 1.f;
  w.touch(car(), w.zone("Spot", "HeroStunt"));
  // Half a second in, the figure is still rising and "Magic" is still to come, so the pause
  // catches the stunt in the middle of its sequence.
  w.game_seconds(0.5);
  const float height = figure_height();
  const float left = w.timer().timeCount;
  const float drag = body().drag;

  ASSERT_TRUE(w.click("Canvas/PauseButton"));
  EXPECT_FLOAT_EQ(w.world.time_scale(), 0.f);
  EXPECT_TRUE(body().is_kinematic);
  w.frames(600);
  EXPECT_FLOAT_EQ(w.timer().timeCount, left);
  EXPECT_FLOAT_EQ(figure_height(), height);
  EXPECT_FLOAT_EQ(body().drag, drag);
  EXPECT_FALSE(figure_animator().get_bool("Magic")) << "Perform waits too";

  ASSERT_TRUE(w.click("Canvas/Pause_Pannel/ResumeButton"));
  EXPECT_FLOAT_EQ(w.world.time_scale(), 1.f);
  EXPECT_FALSE(body().is_kinematic);
  // Only game time counts for Perform: 0.5 s before the pause and 1 s after it make 1.5 s, past
  // the 1.1 s at which "Magic" goes on.
  w.game_seconds(1.0);
  EXPECT_NEAR(w.timer().timeCount, left - 1.f, 0.02f);
  EXPECT_TRUE(figure_animator().get_bool("Magic"));
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

}  // namespace

// ---------------------------------------------------------------------------
// With the real simulation

namespace {

// The car of a car level, held on the road by its grip, drives into the
// finish placed ahead of it; the physics makes the contact.
TEST(StuntCarSimulated, DrivesOnTheGripIntoTheFinishAndCompletesTheLevel) {
  StuntWorld w;
  w.simulate();
  w.choose(kLevel, kCar);
  w.set("Coins", 0);
  w.start();
  engine::GameObject& car = w.car(kCar);
  engine::GameObject& finish = w.object("MegaRamp/EndPoint");
  // The finish takes the car's rotation and stands 40 units straight ahead, so no steering is
  // needed to reach it.
  finish.set_position_and_rotation(car.position() + car.forward() * 40.f, car.rotation());
  auto& controller = *car.get_component<engine::CarController>();
  controller.set_drive_input(1.f, 0.f);

  float highest = car.position().y;
  int frames = 0;
  // Gives up after 1200 frames, so a car that gets stuck fails the assertion below instead of
  // hanging the test.
  while (!w.active("MegaRamp/EndPoint/Celebration") && frames++ < 60 * 20) {
    w.world.step_frame(StuntWorld::kFrame);
    highest = std::max(highest, car.position().y);
  }
  ASSERT_TRUE(w.active("MegaRamp/EndPoint/Celebration")) << "the car never reached the finish";
  // airTime has passed 0.3 although the car stayed on the road, so it counts time and not height;
  // by the end the car is under the doubled gravity instead of the sideways grip.
  EXPECT_GT(car.get_component<game::HandleTyreGrip>()->airTime, 0.3f) << "held down by the extra pull";
  EXPECT_LT(highest, 1.f) << "it stayed on the road";
  EXPECT_FALSE(controller.enabled());

  w.game_seconds(5.1);
  EXPECT_TRUE(w.active("Canvas/Complete_Pannel"));
  EXPECT_EQ(w.read("Coins"), 1800);
  // CarPark is part of the finish and moved with it, so its place is read now. The physics keeps
  // acting on the parked car, hence a tolerance of 1 unit instead of an exact match.
  const engine::Vec3 parked = w.object("MegaRamp/EndPoint/CarPark").position();
  EXPECT_LT(glm::length(car.position() - parked), 1.f) << "it settled where it was parked";
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

}  // namespace
