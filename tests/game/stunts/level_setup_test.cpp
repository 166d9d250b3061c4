// The stunt manager opening each level by its kind, the extra cars of the
// car-choice levels, the hand-over from the robot to a car, the respawn
// point, the diving intro and its landing, and the music.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/anim/animator.h"
#include "engine/control/car_controller.h"
#include "engine/control/vehicle_follow_camera.h"
#include "engine/physics/rigidbody.h"
#include "game/stunts/diving_intro.h"
#include "game/stunts/stunt_game_manager.h"
#include "tests/game/stunts/extra_cars_cases.h"
#include "tests/game/stunts/stunt_world.h"
#include "tests/support/test_world.h"

namespace {

using game::StuntGameManager;
using rh_test::StuntWorld;
using rh_test::near;
using rh_test::same_place;

// Path of a car marker in the stunt world, so spot(15) is "MegaRamp/Spots/CarPos15". Numbers up to
// 14 are the levels' own starts; 15 is the extra place used by the second car on offer.
std::string spot(int k) { return "MegaRamp/Spots/CarPos" + std::to_string(k); }

// Dereferences without a check, so the object passed in must carry a CarController.
engine::CarController& controller_of(engine::GameObject& car) { return *car.get_component<engine::CarController>(); }

// The car the player now drives: shown, registered with control, followed by the camera.
void expect_driving(StuntWorld& w, engine::GameObject& car) {
  // Three ways into a car end in this same state: the start of a car level, a touched car zone and
  // the stunt jump. A change to one hand-over has to keep the whole set together, robot-side
  // objects off and car-side objects on.
  EXPECT_EQ(w.manager().mainCar.get(), &car);
  EXPECT_TRUE(car.active_in_hierarchy());
  EXPECT_TRUE(controller_of(car).is_player_vehicle());
  EXPECT_TRUE(controller_of(car).control);
  EXPECT_TRUE(w.active("MegaRamp/CarControls"));
  EXPECT_FALSE(w.active("MegaRamp/RoboControls"));
  EXPECT_TRUE(w.active("MegaRamp/OtherButtons"));
  // The follow camera sits on the CarControls object and not on the car, so its target has to be
  // set anew whenever another car is taken over.
  EXPECT_EQ(w.object("MegaRamp/CarControls").get_component<engine::VehicleFollowCamera>()->target.get(), &car);
  EXPECT_FALSE(w.active("MegaRamp/Robot"));
  EXPECT_FALSE(w.active("MegaRamp/PickCarText"));
  EXPECT_FALSE(w.active("MegaRamp/BlockCollider"));
}

// ---------------------------------------------------------------------------
// Every level's set-up

class StuntLevelSetUp : public testing::TestWithParam<int> {};

// Checks first what holds for each level, then branches on the kind: a diving level holds
// everything back, a car level is already being driven, and a car-choice level has the robot
// walking among parked cars.
TEST_P(StuntLevelSetUp, CreatesTheCourseStartsTheMusicAndOpensByTheLevelKind) {
  const int level = GetParam();
  // Varies the menu car with the level, 5 for level 1 and 10 for level 2, so a set-up that ignores
  // the choice and takes a fixed car is noticed. The modulo keeps the number within the cars there
  // are.
  const int picked = (level * 5) % StuntWorld::kCars;
  StuntWorld w;
  w.choose(level, picked);
  // Starts from a wrong time scale on purpose: the expected 1 further down then shows that the
  // set-up resets it, and not that it was 1 all along.
  w.world.set_time_scale(2.f);
  w.start();
  StuntGameManager& m = w.manager();
  // The kind is read from the test's own table, not asked of the manager, so a manager that mixes
  // up its kinds cannot agree with itself.
  const std::string kind = rh_test::stunt_level_table().kinds[static_cast<size_t>(level)];

  EXPECT_EQ(m.currentLevel, level);
  EXPECT_FLOAT_EQ(w.world.time_scale(), 1.f);
  ASSERT_NE(m.lvl.get(), nullptr);
  EXPECT_EQ(m.lvl->name(), "Course" + std::to_string(level));
  EXPECT_TRUE(m.lvl->active_in_hierarchy());
  EXPECT_EQ(m.soundCounter, level);
  for (int k = 0; k < StuntWorld::kLevels; ++k)
    EXPECT_EQ(w.active("MegaRamp/Music/Track" + std::to_string(k)), k == level) << "track " << k;
  // Compares the whole list, so a second start event or one for another level fails as well as a
  // missing one.
  EXPECT_EQ(w.events(), (std::vector<std::string>{"Start_StuntModeLevel" + std::to_string(level)}));

  engine::GameObject& menu_car = w.car(picked);
  if (kind == StuntGameManager::kDiving) {
    // Nothing is placed or shown until the robot lands.
    EXPECT_EQ(m.mainCar.get(), &menu_car);
    EXPECT_TRUE(w.active("MegaRamp/Diving"));
    EXPECT_FALSE(w.active("MegaRamp/Robot"));
    EXPECT_FALSE(menu_car.active_in_hierarchy());
    for (const char* controls : {"RoboControls", "CarControls", "OtherButtons"})
      EXPECT_FALSE(w.active(std::string("MegaRamp/") + controls)) << controls;
    // The respawn point is known from the start, although the car itself is put on that spot only
    // when the robot lands.
    EXPECT_EQ(m.respawnPosition.get(), &w.object(spot(level)));
  } else {
    EXPECT_FALSE(w.active("MegaRamp/Diving"));
    EXPECT_TRUE(same_place(w.object("MegaRamp/Robot"), w.object("MegaRamp/Spots/RoboPos0")));
    EXPECT_TRUE(same_place(menu_car, w.object(spot(level))));
    EXPECT_TRUE(same_place(w.object("MegaRamp/EndPoint"), w.object("MegaRamp/Spots/EndPos" + std::to_string(level))));
    EXPECT_FALSE(w.active("MegaRamp/Landing"));
  }
  if (kind == StuntGameManager::kCar) {
    expect_driving(w, menu_car);
    EXPECT_EQ(m.respawnPosition.get(), &w.object(spot(level)));
  }
  if (kind == StuntGameManager::kCarChoice) {
    EXPECT_TRUE(w.active("MegaRamp/Robot"));
    EXPECT_TRUE(w.active("MegaRamp/RoboControls"));
    EXPECT_FALSE(w.active("MegaRamp/CarControls"));
    EXPECT_TRUE(w.active("MegaRamp/OtherButtons"));
    EXPECT_TRUE(w.active("MegaRamp/PickCarText"));
    EXPECT_TRUE(w.active("MegaRamp/BlockCollider"));
    for (const char* dummy : {"DummyCar1", "DummyCar2", "DummyCar3"})
      EXPECT_FALSE(w.active(std::string("MegaRamp/") + dummy)) << dummy;
    EXPECT_TRUE(menu_car.active_in_hierarchy());
    // The menu car is visible and already mainCar here, so being shown is not enough to tell
    // whether it can be driven; the control flag is what holds it back until a zone is touched.
    EXPECT_FALSE(controller_of(menu_car).control) << "no car drives off while the robot walks";
  }
  // front() is safe to write here because GoogleTest evaluates the streamed message only on
  // failure, and then the list has at least one entry.
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

INSTANTIATE_TEST_SUITE_P(Levels, StuntLevelSetUp, testing::Range(0, StuntWorld::kLevels),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

// A car level drives at once and never shows the robot, to the finish.
TEST(StuntCarLevel, Level2NeverActivatesTheRobot) {
  // Loads without start() and steps the frames itself, so the robot is looked for from the first
  // frame on. A check after the set-up alone would miss a robot shown for one frame and hidden
  // again.
  StuntWorld w;
  w.choose(2, 9);
  w.load();
  bool robot_seen = false;
  for (int frame = 0; frame < 300 && !robot_seen; ++frame) {
    w.world.step_frame(StuntWorld::kFrame);
    robot_seen = w.active("MegaRamp/Robot");
  }
  engine::GameObject& car = w.car(9);
  w.touch(car, w.object("MegaRamp/EndPoint"));
  // These frames also give the finish time to bring up the completion panel, which is checked
  // after the loop.
  for (int frame = 0; frame < 330 && !robot_seen; ++frame) {
    w.world.step_frame(StuntWorld::kFrame);
    robot_seen = w.active("MegaRamp/Robot");
  }
  EXPECT_FALSE(robot_seen);
  EXPECT_TRUE(w.active("Canvas/Complete_Pannel"));
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

// ---------------------------------------------------------------------------
// The extra cars of the car-choice levels


class StuntExtraCars : public testing::TestWithParam<ExtraCarsCase> {};

// The rule behind the table: a level names two extra cars and a substitute for each, used when the
// menu car is that very car. Level 4 offers 3 and 4; picking 3 in the menu turns the second car
// into 0 and leaves 4 alone, picking 4 leaves 3 alone and turns the third into 5.
TEST_P(StuntExtraCars, OffersTwoOtherCarsBesideThePickedOne) {
  const ExtraCarsCase& c = GetParam();
  StuntWorld w;
  w.choose(c.level, c.picked);
  w.start();
  StuntGameManager& m = w.manager();

  EXPECT_EQ(m.mainCar.get(), &w.car(c.picked));
  EXPECT_EQ(m.drivingCar2.get(), &w.car(c.car2));
  EXPECT_EQ(m.drivingCar3.get(), &w.car(c.car3));
  EXPECT_EQ(m.car2Pos.get(), &w.object(spot(15)));
  EXPECT_EQ(m.car3Pos.get(), &w.object(spot(c.car3_spot)));
  EXPECT_TRUE(same_place(w.car(c.car2), w.object(spot(15))));
  EXPECT_TRUE(same_place(w.car(c.car3), w.object(spot(c.car3_spot))));
  EXPECT_TRUE(same_place(w.car(c.picked), w.object(spot(c.level))));
  // A set drops repeated pointers, so a size below 3 means one car was handed out twice. That is
  // what happens if a substitute is not applied: the same object would be asked to stand on two
  // spots.
  const std::set<engine::GameObject*> ready{m.mainCar.get(), m.drivingCar2.get(), m.drivingCar3.get()};
  EXPECT_EQ(ready.size(), 3u) << "three different cars stand ready";
  for (engine::GameObject* car : ready) EXPECT_TRUE(car->active_in_hierarchy()) << car->name();
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

}  // namespace

// The game's rule, played on the stunt world here and on the shipped scene
// (shipped_stunt_levels_test.cpp).
const ExtraCarsCase kExtraCars[] = {
    {"Level1Car0", 1, 0, 1, 2, 4},          {"Level1Car1SwapsCar2", 1, 1, 0, 2, 4},
    {"Level1Car2SwapsCar3", 1, 2, 1, 3, 4}, {"Level1Car3", 1, 3, 1, 2, 4},
    {"Level4Car0", 4, 0, 3, 4, 1},          {"Level4Car3SwapsCar2", 4, 3, 0, 4, 1},
    {"Level4Car4SwapsCar3", 4, 4, 3, 5, 1}, {"Level4Car5", 4, 5, 3, 4, 1},
    {"Level8Car5SwapsCar2", 8, 5, 0, 6, 4}, {"Level8Car6SwapsCar3", 8, 6, 5, 7, 4},
    {"Level8Car11", 8, 11, 5, 6, 4},
};

namespace {

// The table above stands outside the unnamed namespace because extra_cars_cases.h declares it
// extern; defined inside, it would be a separate array that other test files could not link to.
INSTANTIATE_TEST_SUITE_P(, StuntExtraCars, testing::ValuesIn(kExtraCars), rh_test::CaseName{});

// ---------------------------------------------------------------------------
// Picking a car, and where the respawn button puts it

struct PickCase {
  std::string name;
  int level;
  std::string zone;    // the car zone the robot touches
  int driven;          // the car driven afterwards
  int respawn_spot;    // carPos index of the respawn point
  bool course_sparks;  // the course has a particle switcher (odd levels)
};

void PrintTo(const PickCase& c, std::ostream* out) { *out << c.name; }

class StuntCarPick : public testing::TestWithParam<PickCase> {};

// Follows one pick from contact to respawn. The choice is fixed at the touch, with the zones off
// and mainCar changed, while control passes from robot to car only after the delay; the respawn
// point is then tried before and after a checkpoint.
TEST_P(StuntCarPick, TheTouchedCarIsDrivenFromItsSpotAndRespawnsThereUntilACheckpoint) {
  const PickCase& c = GetParam();
  StuntWorld w;
  w.choose(c.level, 0);
  w.start();
  StuntGameManager& m = w.manager();
  engine::GameObject& robot = w.object("MegaRamp/Robot");
  const std::string course = "Course" + std::to_string(c.level);
  const bool sparks_before = w.active(course + "/Sparks0");
  EXPECT_EQ(sparks_before, c.course_sparks) << "a particle switcher shows its effects";

  w.touch(robot, w.object(course + "/" + c.zone));
  const double touched = w.world.time().game_time;
  EXPECT_TRUE(w.active("Canvas/fadingPanel"));
  for (const char* zone : {"DrivingCar", "DrivingCar2", "DrivingCar3"})
    EXPECT_FALSE(w.active(course + "/" + zone)) << zone << ": no second car can be chosen";
  // mainCar changes at the touch, not when the robot disappears, so for 0.4 s the manager already
  // names a car that nobody drives yet.
  EXPECT_EQ(m.mainCar.get(), &w.car(c.driven));
  EXPECT_TRUE(robot.active_in_hierarchy()) << "the robot goes 0.4 s later";

  // The contact came within the last physics step before `touched`.
  w.until(touched, 0.34);
  EXPECT_TRUE(robot.active_in_hierarchy());
  // Together with the look at 0.34 s this brackets the 0.4 s delay. The lower bound keeps more
  // distance than the upper because the contact may lie slightly before `touched`, which makes the
  // change seem to come early.
  w.until(touched, 0.42);
  expect_driving(w, w.car(c.driven));
  // Tells something only where the sparks were on before, which among the cases is level 1; on the
  // even levels they are off from the start.
  EXPECT_FALSE(w.active(course + "/Sparks0"));
  EXPECT_FALSE(w.active(course + "/Sparks1"));
  // The respawn point is the spot of the car taken, not of the level: on level 4 the second car
  // returns to CarPos15, not to CarPos4.
  EXPECT_EQ(m.respawnPosition.get(), &w.object(spot(c.respawn_spot)));

  // Anywhere on the course, falling: the respawn puts it back on its spot, still.
  engine::GameObject& car = w.car(c.driven);
  auto& body = *car.get_component<engine::Rigidbody>();
  car.set_position({400.f, -30.f, 250.f});
  // Gives the body both speed and spin, so that the zeros expected after the respawn can only come
  // from the respawn. A car moved back with its velocity kept would shoot off its spot at once.
  body.velocity = {3.f, -20.f, 9.f};
  body.angular_velocity = {1.f, 2.f, 0.5f};
  m.RespawnVehicle();
  EXPECT_TRUE(same_place(car, w.object(spot(c.respawn_spot))));
  EXPECT_TRUE(near(body.velocity, engine::Vec3(0.f)));
  EXPECT_TRUE(near(body.angular_velocity, engine::Vec3(0.f)));
  // A body left kinematic would no longer answer to forces, and the car would stand on its spot
  // unable to drive.
  EXPECT_FALSE(body.is_kinematic);

  // A checkpoint moves the respawn point on.
  engine::GameObject& checkpoint = w.zone("Checkpoint", "RespawnPosition");
  checkpoint.set_position({300.f, 12.f, 40.f});
  w.touch(car, checkpoint);
  m.RespawnVehicle();
  EXPECT_TRUE(same_place(car, checkpoint));
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

// Each case picks car 0 in the menu, so the numbers follow from the extra cars' rule. On level 4
// that leaves cars 3 and 4 as the extras on spots 15 and 1; touching DrivingCar3 therefore drives
// car 4 and respawns on spot 1, while DrivingCar drives car 0 from the level's own spot 4.
INSTANTIATE_TEST_SUITE_P(, StuntCarPick,
                         testing::Values(PickCase{"Level4DrivingCar3", 4, "DrivingCar3", 4, 1, false},
                                         PickCase{"Level4DrivingCar2", 4, "DrivingCar2", 3, 15, false},
                                         PickCase{"Level4DrivingCar", 4, "DrivingCar", 0, 4, false},
                                         PickCase{"Level1DrivingCar3", 1, "DrivingCar3", 2, 4, true},
                                         PickCase{"Level8DrivingCar2", 8, "DrivingCar2", 5, 15, false}),
                         rh_test::CaseName{});

// A car level respawns on its own start before any checkpoint.
TEST(StuntRespawn, CarLevelBeforeAnyCheckpointReturnsToItsStart) {
  StuntWorld w;
  w.choose(12, 3);
  w.start();
  engine::GameObject& car = w.car(3);
  car.set_position({-50.f, 4.f, 90.f});
  // Rolled almost onto its roof, as well as far from its start.
  car.set_euler_angles({0.f, 0.f, 170.f});
  w.manager().RespawnVehicle();
  EXPECT_TRUE(same_place(car, w.object(spot(12))));
}

// ---------------------------------------------------------------------------
// The diving intro, the landing and the stunt jump into the car

TEST(StuntDiving, IntroLandingAndJumpPutTheRobotInTheCar) {
  // The intro runs on a fixed timetable that the test samples just before or after each change:
  // the carrier stops at 4 s, the robot is let go at 6 s, and at 8 s the intro gives way to the
  // landing zone. From there contacts lead on, first with the landing, then with the jump.
  StuntWorld w;
  w.choose(6, 2);
  w.start();
  auto& intro = *w.object("MegaRamp/Diving").get_component<game::DivingCam>();
  engine::GameObject& carrier = w.object("MegaRamp/Diving/Carrier");
  engine::GameObject& camera = w.object("MegaRamp/Diving/Camera");
  engine::GameObject& robot = w.object("MegaRamp/Robot");
  // start() has run one frame of the intro already, so its clock began one frame ago. Undoing one
  // frame at 13 units per second in the next line likewise gives the place the carrier set out
  // from.
  const double began = w.world.time().game_time - StuntWorld::kFrame;  // the set-up frame moved them once
  const engine::Vec3 carrier_start = carrier.position() - carrier.forward() * (13.f * StuntWorld::kFrame);
  EXPECT_TRUE(intro.forward);
  EXPECT_TRUE(intro.left);

  w.until(began, 2.0);
  EXPECT_TRUE(near(carrier.position(), carrier_start + carrier.forward() * 26.f, 0.25f)) << "13 units per second";
  const engine::Vec3 camera_at_2 = camera.position();
  const engine::Vec3 to_robot = glm::normalize(robot.position() - camera.position());
  // A dot product above 0.999 between unit vectors keeps the view within about 2.6 degrees of the
  // robot.
  EXPECT_GT(glm::dot(camera.forward(), to_robot), 0.999f) << "the drifting camera looks at the robot";

  w.until(began, 4.05);
  EXPECT_FALSE(intro.forward);
  const engine::Vec3 carrier_stopped = carrier.position();
  w.until(began, 5.9);
  // Exact equality is meant: after the stop the carrier must not be moved at all, not even by a
  // rounding error.
  EXPECT_EQ(carrier.position(), carrier_stopped);
  // The bound is 9.45 units, 3.5 s at 2.7 units per second, out of the 3.9 s between the two
  // samples. A camera that halted with the carrier at 4 s would manage only about 5.4 and fail.
  EXPECT_GT(glm::length(camera.position() - camera_at_2), 2.7f * 3.5f) << "the camera drifts on to 6 s";
  EXPECT_FALSE(robot.active_in_hierarchy());
  w.until(began, 6.05);
  EXPECT_FALSE(intro.left);
  EXPECT_TRUE(robot.active_in_hierarchy()) << "let go at 6 s";
  EXPECT_FALSE(w.active("MegaRamp/Landing"));
  w.until(began, 8.05);
  EXPECT_TRUE(w.active("MegaRamp/Landing"));
  EXPECT_FALSE(w.active("MegaRamp/Diving"));

  // The landing: once, whatever else comes down in it.
  engine::GameObject& crate = w.zone("Crate", "Untagged");
  // Something other than the robot comes down first. The landing zone has to survive it, or the
  // robot would fall through with nothing left to end the dive.
  w.touch(crate, w.object("MegaRamp/Landing"));
  EXPECT_TRUE(w.active("MegaRamp/Landing"));
  w.touch(robot, w.object("MegaRamp/Landing"));
  EXPECT_EQ(robot.tag(), "Untagged");
  EXPECT_TRUE(robot.get_component<engine::Animator>()->get_bool("Land"));
  // With its Rigidbody gone the robot is no longer subject to gravity and stays where the landing
  // puts it.
  EXPECT_EQ(robot.get_component<engine::Rigidbody>(), nullptr);
  EXPECT_FALSE(w.active("MegaRamp/Landing"));
  EXPECT_TRUE(same_place(robot, w.object("MegaRamp/Spots/RoboPos0")));
  // Only now is the car on its spot; at the start of a diving level it was neither placed nor
  // shown.
  EXPECT_TRUE(same_place(w.car(2), w.object(spot(6))));
  EXPECT_TRUE(robot.active_in_hierarchy());
  EXPECT_TRUE(w.active("MegaRamp/RoboControls"));
  EXPECT_TRUE(w.active("MegaRamp/OtherButtons"));
  EXPECT_FALSE(w.active("MegaRamp/CarControls"));

  // The jump into the car, 1.8 s after the robot enters the jump.
  w.touch(robot, w.zone("Jump", "start_stunt"));
  const double jumped = w.world.time().game_time;
  EXPECT_EQ(robot.get_component<engine::Animator>()->current_state(0), "StuntJump");
  // Brackets the 1.8 s delay from both sides, as the car pick does with its 0.4 s.
  w.until(jumped, 1.74);
  EXPECT_TRUE(robot.active_in_hierarchy());
  w.until(jumped, 1.82);
  expect_driving(w, w.car(2));
  EXPECT_EQ(w.manager().respawnPosition.get(), &w.object(spot(6)));
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

// ---------------------------------------------------------------------------
// Music and the reverse camera

struct ShuffleCase {
  std::string name;
  int level;
  // The length of the list is the number of presses; the track playing before the first press is
  // the level's own and is not listed.
  std::vector<int> tracks;  // playing after each press
};

void PrintTo(const ShuffleCase& c, std::ostream* out) { *out << c.name; }

class StuntShuffle : public testing::TestWithParam<ShuffleCase> {};

TEST_P(StuntShuffle, PlaysTheNextTrackOneAtATime) {
  const ShuffleCase& c = GetParam();
  StuntWorld w;
  w.choose(c.level, 0);
  w.start();
  for (int expected : c.tracks) {
    w.manager().ShuffleSound();
    // The counter and the playing objects are checked apart, since either could move on without
    // the other: a counter of 4 with track 3 still active would mean two tracks at the next press.
    EXPECT_EQ(w.manager().soundCounter, expected);
    for (int k = 0; k < StuntWorld::kLevels; ++k)
      EXPECT_EQ(w.active("MegaRamp/Music/Track" + std::to_string(k)), k == expected) << "track " << k;
  }
}

// Level 3 moves on to 4 and 5. Level 14 has the last track, so the first press wraps to 0; the
// second press shows that counting goes on normally from there.
INSTANTIATE_TEST_SUITE_P(, StuntShuffle,
                         testing::Values(ShuffleCase{"FromTheLevelsOwnTrack", 3, {4, 5}},
                                         ShuffleCase{"TheLastTrackTurnsOnTrack0", 14, {0, 1}}),
                         rh_test::CaseName{});

// The two calls are a pair for pressing and releasing a button. The flag is read on the controller
// of the car picked in the menu, which is the one the manager has to reach.
TEST(StuntReverseCamera, PressLooksBackReleaseLooksAhead) {
  StuntWorld w;
  w.choose(9, 4);
  w.start();
  engine::CarController& controller = controller_of(w.car(4));
  w.manager().ReverseCamera();
  EXPECT_TRUE(controller.reverse_camera);
  w.manager().ReverseCameraOff();
  EXPECT_FALSE(controller.reverse_camera);
}

}  // namespace

// ---------------------------------------------------------------------------
// What the content check says of the manager's level data

namespace {

// One deliberate change to the scene text and the words the content check has to answer with.
struct DataCase {
  std::string name;
  std::string from, to;  // replaced in the scene text
  std::string problem;   // "": none
};

void PrintTo(const DataCase& c, std::ostream* out) { *out << c.name; }

class StuntManagerData : public testing::TestWithParam<DataCase> {};

TEST_P(StuntManagerData, ReportsLevelDataTheManagerCannotPlay) {
  const DataCase& c = GetParam();
  std::string scene = StuntWorld::scene_text();
  const size_t at = scene.find(c.from);
  // Stops a case whose text is no longer in the scene. Without this the replacement would have no
  // valid position, and rewording the scene would have to be traced back from a thrown exception.
  ASSERT_NE(at, std::string::npos) << c.from;
  // Replaces the first match only, so taking out a CarController or a Stage spoils one car and
  // leaves the others whole.
  scene.replace(at, c.from.size(), c.to);
  StuntWorld w;
  const engine::Problems problems = w.load_problems(scene);
  if (c.problem.empty()) {
    EXPECT_TRUE(problems.empty()) << problems.front().to_string();
    return;
  }
  // Exactly one problem is wanted, so a single mistake must not set off further reports. Unlike
  // the other messages this one can be built for an empty list, hence the test before front().
  ASSERT_EQ(problems.size(), 1u) << (problems.empty() ? "" : problems.front().to_string());
  EXPECT_NE(problems.front().to_string().find(c.problem), std::string::npos) << problems.front().to_string();
}

// The bad numbers lie just past the end: cars run from 0 to 11 and spots from 0 to 15, so 12 and
// 16 are the first ones refused. Changing level 4's entry to level 5 leaves level 4 a car-choice
// level without cars, and dropping one kind leaves 14 for 15 levels.
INSTANTIATE_TEST_SUITE_P(
    , StuntManagerData,
    testing::Values(DataCase{"AsShipped", "", "", ""},
                    DataCase{"UnknownKind", "levelKind: [diving, carChoice, car", "levelKind: [diving, carChoice, cars",
                             "levelKind[2] is 'cars'"},
                    DataCase{"ChoiceLevelWithoutCars", "{level: 4,", "{level: 5,",
                             "level 4 is a car-choice level without an entry in carChoices"},
                    DataCase{"NoSuchCar", "car3: 6, car3Else: 7", "car3: 6, car3Else: 12", "names car 12"},
                    DataCase{"NoSuchSpot", "car2Spot: 15, car3Spot: 1", "car2Spot: 16, car3Spot: 1", "names spot 16"},
                    DataCase{"CarWithoutController",
                             "              - {type: CarController, control: false, wheel_radius: 0.34, track: 1.72, "
                             "wheelbase: 2.8,\n                 wheel_height: 0.6, suspension_rest: 0.3}\n",
                             "",
                             "needs a CarController and a Rigidbody"},
                    DataCase{"NoFollowCamera", "components: [{type: VehicleFollowCamera}]", "components: []",
                             "has no VehicleFollowCamera"},
                    DataCase{"FigureWithoutAnimation", "components: [{type: Animator, controller: StuntFigure}]",
                             "components: []", "has no Animator"},
                    DataCase{"FigureWithoutStage", "targetPos: MegaRamp/Cars/Car0/Stage", "targetPos: null",
                             "must all be set"},
                    DataCase{"TooFewKinds", ", car, car]\n", ", car]\n", "needs at least 15 entries, has 14"}),
    rh_test::CaseName{});

}  // namespace
