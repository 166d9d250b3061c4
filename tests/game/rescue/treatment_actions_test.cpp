// The treatment actions behind the action buttons: their timed waits, the
// hero's animation parameters, the objects they switch, and the hold actions'
// progress bar.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/control/car_controller.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/ui/image.h"
#include "engine/ui/minimap.h"
#include "game/rescue/ambulance_controller.h"
#include "game/rescue/kx_game_manager.h"
#include "tests/support/rescue_fixture.h"
#include "tests/support/test_world.h"

namespace {

using engine::GameObject;

// The rescue world with an animation system added, so that actions can set animator parameters and
// the tests can read them back. The tests call an action by its name, let game time pass and then
// look at objects, counters and parameters.
class ActionsWorld : public rh_test::RescueWorld {
 public:
  // Each controller declares the parameters its object needs and a single state without
  // transitions. The tests therefore depend on parameter values, not on poses or clips; an action
  // that sets a new parameter needs it declared here too.
  ActionsWorld() {
    world.add_system(&animation);
    add("Hero", "parameters: {Pull: false, PickBox: false, PickPatient: false, Spraying: false, CheckUp: 0}\n"
                "layers: [{states: [{name: Idle}]}]\n");
    add("Stretcher", "parameters: {Straticher: false}\nlayers: [{states: [{name: Idle}]}]\n");
    add("Door", "parameters: {Open: false}\nlayers: [{states: [{name: Shut}]}]\n");
    add("Prop", "parameters: {OpenDoor: false}\nlayers: [{states: [{name: Shut}]}]\n");
  }
  // The world belongs to the base class and outlives `animation`, which is a member here. Without
  // this removal the world would keep a pointer to a destroyed system while it is torn down
  // itself.
  ~ActionsWorld() override { world.remove_system(&animation); }

  // Starts the level and confirms the briefing: play runs, the ambulance
  // stands at its start on a vehicle level.
  void play(int mode, int level) {
    choose_level(mode, level, 1);
    start();
    click("Hud/SkipButton");
    click("Hud/InstructionPannel/Confirm");
    // The drive to the casualty is skipped, so the hero is switched on by hand before an action
    // uses it.
    hero().set_active(true);
  }

  engine::Animator& hero_animator() { return *hero().get_component<engine::Animator>(); }
  bool panel_shown() { return object("Hud/Workingpannel").active_self(); }
  float fill() { return object("Hud/ParkingImage").get_component<engine::Image>()->fill_amount(); }
  GameObject& instrument(int k) { return object("Hero/Instrument" + std::to_string(k)); }
  // Props belong to the record of the current level, so the same index gives a different object
  // after another level is chosen.
  GameObject& prop(int k) { return record_part(manager().LevelCount, "Prop" + std::to_string(k)); }
  // The particle system sits on the prop itself; the prop's child 0 is a separate flame object
  // that can be hidden on its own.
  engine::ParticleSystem& fire(int k) { return *prop(k).get_component<engine::ParticleSystem>(); }
  GameObject& ambulance() { return *manager().Ambulance; }
  GameObject& ambulance_part(const std::string& name) { return object(ambulance().path() + "/" + name); }

  engine::AnimationSystem animation;

 private:
  void add(const std::string& name, const std::string& yaml) {
    // A problem in the controller text fails the running test with its message, instead of showing
    // up later as a parameter that does not respond.
    for (const engine::Problem& p : animation.library().add_controller(name, yaml)) ADD_FAILURE() << p.to_string();
  }
};

// ---------------------------------------------------------------------------
// The heart pump fills its bar only while held; a release empties it.

struct PumpCase {
  std::string name;
  // The release comes between holds and not after the last one, so the final checks see the state
  // with the button still held.
  std::vector<double> holds;  // seconds of each hold, released between them
  bool done;                  // the bar filled: the panel is shown
  // GoogleTest finds this by argument lookup and prints the row's name in place of the raw bytes
  // of the struct.
  friend void PrintTo(const PumpCase& c, std::ostream* os) { *os << c.name; }
};

class RescueHeartPump : public testing::TestWithParam<PumpCase> {};

TEST_P(RescueHeartPump, FillsOnlyWhileHeldAndStopsAtFull) {
  const PumpCase& c = GetParam();
  ActionsWorld w;
  w.play(1, 1);
  w.object("Hud/Buttons/PumpHeartButton").set_active(true);
  for (size_t i = 0; i < c.holds.size(); ++i) {
    if (i > 0) {
      // A release must undo the hold completely: bar at 0, flag cleared and CheckUp at 3. The next
      // press sets CheckUp back to 2 and begins from nothing.
      w.call("PumheartFalse");
      EXPECT_EQ(w.fill(), 0.f) << "a release empties the bar";
      EXPECT_EQ(w.hero_animator().get_integer("CheckUp"), 3);
      EXPECT_FALSE(w.manager().PumpHeart);
    }
    w.call("PumpHeartFun");
    EXPECT_EQ(w.hero_animator().get_integer("CheckUp"), 2);
    w.game_seconds(c.holds[i]);
  }
  EXPECT_EQ(w.panel_shown(), c.done);
  EXPECT_EQ(w.object("Hud/Buttons/PumpHeartButton").active_self(), !c.done);
  // Reaching full ends the hold without a release: the flag drops and the button goes. Below full
  // both stay as they were.
  EXPECT_EQ(w.manager().PumpHeart, !c.done);
  if (c.done) {
    // A full bar is reset, so a fill of 0 alone does not tell success from a fresh start; the
    // panel and the button checked above do.
    EXPECT_EQ(w.fill(), 0.f) << "the full bar starts again empty";
  } else {
    // The bar gains 0.1 per second and only the last hold counts: holds of 9 s and 9 s leave 0.9,
    // not 1.8. The tolerance of 0.01 equals 0.1 s of holding and covers frame rounding.
    EXPECT_NEAR(w.fill(), 0.1 * c.holds.back(), 0.01);
  }
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

// 10.05 s rather than 10 leaves a little room for the frame that completes the bar.
INSTANTIATE_TEST_SUITE_P(, RescueHeartPump,
                         testing::Values(PumpCase{"TenSecondsFillIt", {10.05}, true},
                                         PumpCase{"NineSecondsDoNot", {9.0}, false},
                                         PumpCase{"NineThenNineAfterARelease", {9.0, 9.0}, false},
                                         PumpCase{"NineThenTenAfterARelease", {9.0, 10.05}, true}),
                         rh_test::CaseName());

// ---------------------------------------------------------------------------
// Spraying puts out the fire of FireCount; some sprays dim a fire as they go.

struct SprayCase {
  // One spray at one fire. With `dimmed` at -1 the four particle values are not read, so those
  // rows fill them with zeros.
  std::string name;
  int level, fire_count;
  int dimmed;                // the prop whose fire dims, -1: none
  bool flame_hidden;         // its child 0 goes at 2.5 s
  int first_max;             // max particles after 2.5 s
  float first_life;          // start lifetime after 2.5 s
  int then_max;              // after a further 1.2 s
  float then_life;
  friend void PrintTo(const SprayCase& c, std::ostream* os) { *os << c.name; }
};

class RescueSpraying : public testing::TestWithParam<SprayCase> {};

TEST_P(RescueSpraying, PutsOutItsFireAndDimsTheLevelsFire) {
  const SprayCase& c = GetParam();
  ActionsWorld w;
  w.play(1, c.level);
  // The spray object is child 0 of the instrument in hand, here instrument 2, so the counter and
  // the visible instrument have to agree.
  w.manager().InstrumentCount = 2;
  w.manager().FireCount = c.fire_count;
  w.instrument(2).set_active(true);
  w.object("Hud/Buttons/SprayingButton").set_active(true);
  w.call("SprayingFun");
  EXPECT_TRUE(w.hero_animator().get_bool("Spraying"));
  // The checks sit just past each change: 2.55 s for the one at 2.5 s, then 2.55 + 1.25 = 3.8 s
  // for the one at 2.5 + 1.2 = 3.7 s.
  w.game_seconds(2.55);
  EXPECT_TRUE(w.instrument(2).child(0)->active_self()) << "the spray shows while held";
  for (int k = 0; k < 2; ++k) {
    // Both props are examined on every row, so a change to the wrong fire fails too. A fire that
    // is not dimmed keeps its 100 particles and 2 s lifetime.
    const bool dims = k == c.dimmed;
    EXPECT_EQ(w.prop(k).child(0)->active_self(), !(dims && c.flame_hidden)) << "prop " << k;
    EXPECT_EQ(w.fire(k).max_particles, dims ? c.first_max : 100) << "prop " << k;
    EXPECT_FLOAT_EQ(w.fire(k).start_lifetime, dims ? c.first_life : 2.f) << "prop " << k;
  }
  w.game_seconds(1.25);
  for (int k = 0; k < 2; ++k) {
    const bool dims = k == c.dimmed;
    EXPECT_EQ(w.fire(k).max_particles, dims ? c.then_max : 100) << "prop " << k;
    EXPECT_FLOAT_EQ(w.fire(k).start_lifetime, dims ? c.then_life : 2.f) << "prop " << k;
  }
  EXPECT_FALSE(w.panel_shown());
  // This brings the hold to 2.55 + 1.25 + 6.3 = 10.1 s, by when the spray must have finished by
  // itself, with no release called.
  w.game_seconds(6.3);
  EXPECT_TRUE(w.panel_shown());
  EXPECT_FALSE(w.prop(c.fire_count).active_self()) << "the fire is out";
  // With two fires, 1 - fire_count is the other one: 1 for 0 and 0 for 1. It must still burn.
  EXPECT_TRUE(w.prop(1 - c.fire_count).active_self());
  // The counter moves on by one, so that the next spray is aimed at the next prop.
  EXPECT_EQ(w.manager().FireCount, c.fire_count + 1);
  EXPECT_FALSE(w.manager().SprayingFire);
  EXPECT_FALSE(w.object("Hud/Buttons/SprayingButton").active_self());
  EXPECT_FALSE(w.instrument(2).child(0)->active_self());
  EXPECT_FALSE(w.hero_animator().get_bool("Spraying"));
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

// The first change differs by level. City 5 drops straight to 1 particle and then only shortens
// the lifetime from 1.4 to 0.3; City 9 at first just hides the flame and keeps 100 particles; the
// second spray of City 2 hides the flame and halves the particles to 50 before going to 1.
INSTANTIATE_TEST_SUITE_P(
    , RescueSpraying,
    testing::Values(SprayCase{"City2FirstSprayDimsNothing", 2, 0, -1, false, 0, 0.f, 0, 0.f},
                    SprayCase{"City2SecondSprayDimsProp1", 2, 1, 1, true, 50, 2.f, 1, 1.f},
                    SprayCase{"City5DimsProp0", 5, 0, 0, false, 1, 1.4f, 1, 0.3f},
                    SprayCase{"City9DimsProp0", 9, 0, 0, true, 100, 2.f, 1, 1.f},
                    SprayCase{"City4DimsNothing", 4, 0, -1, false, 0, 0.f, 0, 0.f}),
    rh_test::CaseName());

// The sweep turns the hero left and right of its yaw, smoothly.
TEST(RescueSpraySweep, TurnsTheHeroLeftAndRightOfItsYaw) {
  ActionsWorld w;
  w.play(1, 4);
  // A known starting yaw of 90 makes the bounds below plain angles, far from the wrap at 0 and
  // 360.
  w.hero().set_euler_angles({0.f, 90.f, 0.f});
  w.call("SprayingFun");
  w.game_seconds(0.5);
  // Between 93 and 94 after 0.5 s: close to the target of 94 but not yet on it, which a turn made
  // in one jump would fail.
  EXPECT_GT(w.hero().euler_angles().y, 93.f) << "first toward yaw + 4, smoothly";
  EXPECT_LT(w.hero().euler_angles().y, 94.f);
  // Read at 0.5 + 0.65 = 1.15 s, just before the next change of target. From a yaw a little under
  // 94, 35 to the left is about 59, and the bounds leave room for the part of the turn still to
  // go.
  w.game_seconds(0.65);  // at 0.6 s the target went 35 to the left of where the hero stood
  EXPECT_GT(w.hero().euler_angles().y, 56.f);
  EXPECT_LT(w.hero().euler_angles().y, 65.f);
  // Read at 1.75 s. The bounds fit a turn of 35 from a yaw near 60, which ends around 95; a turn
  // of 35 counted from the first yaw would head for 125.
  w.game_seconds(0.6);  // at 1.2 s: 35 to the right
  EXPECT_GT(w.hero().euler_angles().y, 88.f);
  EXPECT_LT(w.hero().euler_angles().y, 97.f);
  // The release comes in the middle of a sweep and long before the bar is full, and must still
  // clear both the flag and the bar.
  w.call("SprayingFalse");
  EXPECT_FALSE(w.manager().SprayingFire);
  EXPECT_EQ(w.fill(), 0.f);
}

// ---------------------------------------------------------------------------
// Taking an instrument shows that one only and takes it from the ambulance.

struct PickCase {
  std::string name;
  int instrument;
  friend void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }
};

class RescueTakeInstrument : public testing::TestWithParam<PickCase> {};

TEST_P(RescueTakeInstrument, ShowsItAndHidesTheOthers) {
  const PickCase& c = GetParam();
  ActionsWorld w;
  w.play(1, 9);
  w.manager().InstrumentCount = c.instrument;
  // The remainder keeps the index within 0 to 3 and different from the one being taken: 3 gives 0,
  // and 2 gives 3. This instrument must be gone at the end, which shows that the old one is put
  // away.
  w.instrument((c.instrument + 1) % 4).set_active(true);  // held before
  w.object("Hud/Buttons/PickInstrument").set_active(true);
  w.call("PickButtonFun");
  EXPECT_TRUE(w.hero_animator().get_bool("PickBox"));
  EXPECT_FALSE(w.object("Hud/Buttons/PickInstrument").active_self());
  // The two waits bracket the change at 2 s: nothing yet at 1.9 s, done at 1.9 + 0.15 = 2.05 s.
  w.game_seconds(1.9);
  EXPECT_FALSE(w.instrument(c.instrument).active_self()) << "not before 2 s";
  w.game_seconds(0.15);
  // The hero and the ambulance mirror each other: the taken index is visible on the hero and
  // hidden in the ambulance, and the other three are the reverse. The instrument held before is
  // thus back in the ambulance.
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(w.instrument(k).active_self(), k == c.instrument) << "hero's instrument " << k;
    EXPECT_EQ(w.ambulance_part("Tool" + std::to_string(k)).active_self(), k != c.instrument) << "ambulance's " << k;
  }
  EXPECT_FALSE(w.hero_animator().get_bool("PickBox"));
  EXPECT_TRUE(w.panel_shown());
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

INSTANTIATE_TEST_SUITE_P(, RescueTakeInstrument,
                         testing::Values(PickCase{"Instrument0", 0}, PickCase{"Instrument2", 2},
                                         PickCase{"Instrument3", 3}),
                         rh_test::CaseName());

// ---------------------------------------------------------------------------
// Cutting opens the door prop; only City 0 leaves the instrument in hand.

struct CutCase {
  std::string name;
  int mode, level;
  // Whether instrument 0 is still visible on the hero when the panel comes up.
  bool keeps_instrument;
  friend void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }
};

class RescueCutting : public testing::TestWithParam<CutCase> {};

TEST_P(RescueCutting, OpensTheDoorProp) {
  const CutCase& c = GetParam();
  ActionsWorld w;
  w.play(c.mode, c.level);
  w.instrument(0).set_active(true);
  w.object("Hud/Buttons/CuttingButton").set_active(true);
  w.call("Cutting");
  EXPECT_FALSE(w.object("Hud/Buttons/CuttingButton").active_self());
  EXPECT_TRUE(w.hero_animator().get_bool("Pull"));
  // The first part ends at 1 s: the door prop gets its OpenDoor parameter while prop 2 is still in
  // place.
  w.game_seconds(1.05);
  EXPECT_TRUE(w.prop(0).get_component<engine::Animator>()->get_bool("OpenDoor"));
  EXPECT_TRUE(w.prop(2).active_self());
  // At 1.05 + 3.0 = 4.05 s the second part is over too: prop 3 has taken the place of prop 2 and
  // the pull has ended.
  w.game_seconds(3.0);
  EXPECT_FALSE(w.prop(2).active_self());
  EXPECT_TRUE(w.prop(3).active_self());
  EXPECT_FALSE(w.hero_animator().get_bool("Pull"));
  EXPECT_EQ(w.instrument(0).active_self(), c.keeps_instrument);
  EXPECT_TRUE(w.panel_shown());
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

// The third row has level 0 like the first but another mode, so a choice made on the level number
// alone would fail it.
INSTANTIATE_TEST_SUITE_P(, RescueCutting,
                         testing::Values(CutCase{"City0KeepsIt", 1, 0, true}, CutCase{"City4HidesIt", 1, 4, false},
                                         CutCase{"Jungle0HidesIt", 2, 0, false}),
                         rh_test::CaseName());

// ---------------------------------------------------------------------------
// City 9's Vlc step: one item per place, the volume moving on; the panel
// only after the last.

TEST(RescueVlc, ThreePlacesNeedThreePresses) {
  ActionsWorld w;
  w.play(1, 9);
  w.manager().InstrumentCount = 3;
  w.instrument(3).set_active(true);
  // NextWorking moves the counter on by one, so 5 makes it begin step 6 without playing the steps
  // before it.
  w.manager().WorkingCount = 5;
  w.call("NextWorking");  // step 6: the Vlc volume at the first place
  // The pointer is kept through the first two presses, because the same volume is expected to move
  // from place to place, not to be replaced by a new one.
  GameObject* volume = w.world.find_with_tag("VlcCollider");
  ASSERT_NE(volume, nullptr);
  EXPECT_TRUE(rh_test::same_place(*volume, w.record_part(9, "Vlc0")));
  EXPECT_EQ(w.hero_arrow_target(), volume);
  for (int press = 1; press <= 3; ++press) {
    w.object("Hud/Buttons/VlcButton").set_active(true);
    w.call("VlcPlayerFun");
    EXPECT_FALSE(w.object("Hud/Buttons/VlcButton").active_self());
    EXPECT_EQ(w.manager().VlcCount, press);
    int items = 0;
    w.world.for_each_object([&](GameObject& o) {
      // Placed items are recognised as objects without a parent whose name begins with "Prop1";
      // rfind with position 0 is a prefix test. The level's own prop is left out, as it is the
      // model and not a placed item.
      if (&o != &w.prop(1) && o.name().rfind("Prop1", 0) == 0 && o.parent() == nullptr) {
        ++items;
        // Item number i is compared with place Vlc i, so the loop relies on meeting the items in
        // the order in which they were placed.
        EXPECT_TRUE(rh_test::same_place(o, w.record_part(9, "Vlc" + std::to_string(items - 1))));
      }
    });
    EXPECT_EQ(items, press) << "one item per press";
    if (press < 3) {
      EXPECT_FALSE(w.panel_shown()) << "press " << press;
      // After press 1 the volume stands at Vlc1 and after press 2 at Vlc2. The third press has no
      // further place to go to, so `volume` is not touched again.
      EXPECT_TRUE(rh_test::same_place(*volume, w.record_part(9, "Vlc" + std::to_string(press))));
    }
  }
  // A frame passes before the final checks, and the volume is looked up by tag instead of through
  // the old pointer, which may no longer be valid.
  w.world.step_frame(rh_test::GameWorld::kFrame);
  EXPECT_EQ(w.world.find_with_tag("VlcCollider"), nullptr);
  EXPECT_TRUE(w.panel_shown());
  EXPECT_FALSE(w.instrument(3).active_self());
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

// ---------------------------------------------------------------------------
// The door button: back into the ambulance for the drive to the hospital.

struct DoorCase {
  std::string name;
  int mode, level;
  bool turns;
  // Degrees about the vertical axis, read only when `turns` is set.
  float yaw;
  friend void PrintTo(const DoorCase& c, std::ostream* os) { *os << c.name; }
};

class RescueDoorButton : public testing::TestWithParam<DoorCase> {};

TEST_P(RescueDoorButton, TurnsTheAmbulanceAndCreatesTheDropZone) {
  const DoorCase& c = GetParam();
  ActionsWorld w;
  w.play(c.mode, c.level);
  // Taken before the press, as the row that must not turn compares against it.
  const engine::Quat before = w.ambulance().rotation();
  // Switched on first, so that finding them off at the end is the work of the action and not their
  // state from the start.
  w.object("PlayerCanvas").set_active(true);
  w.object("PlayerCamera").set_active(true);
  w.call("DoorButtonFun");
  w.world.step_frame(rh_test::GameWorld::kFrame);
  if (c.turns) {
    const float rad = c.yaw * 3.14159265f / 180.f;
    // Yaw is turned into a direction, (sin, 0, cos), so that equal angles written differently
    // still match: 180 gives (0, 0, -1) and -90 gives (-1, 0, 0), the same as 270. The check of
    // the up vector rules out a tilt.
    EXPECT_TRUE(rh_test::near(w.ambulance().forward(), {std::sin(rad), 0.f, std::cos(rad)}));
    EXPECT_TRUE(rh_test::near(w.ambulance().up(), {0.f, 1.f, 0.f}));
  } else {
    // The absolute value is needed because a quaternion and its negative are the same rotation.
    EXPECT_GT(std::abs(glm::dot(w.ambulance().rotation(), before)), 1.f - 1e-6f) << "keeps its rotation";
  }
  GameObject* drop = w.world.find_with_tag("DropCollider");
  ASSERT_NE(drop, nullptr);
  EXPECT_TRUE(rh_test::same_place(*drop, w.record_part(w.manager().LevelCount, "HospitalPoint")));
  // The guide arrow must aim at the very zone that was just created, not merely at its position.
  EXPECT_EQ(w.ambulance_arrow_target(), drop);
  EXPECT_TRUE(w.record_part(w.manager().LevelCount, "WaytoDrop").active_self());
  // Both are needed before the ambulance can be driven: a kinematic body ignores forces, and the
  // controller has to have its control switched on.
  EXPECT_FALSE(w.ambulance().get_component<engine::Rigidbody>()->is_kinematic);
  EXPECT_TRUE(w.ambulance().get_component<engine::CarController>()->control);
  EXPECT_EQ(w.object("VehicleMinimap").get_component<engine::MiniMapController>()->follow.get(), &w.ambulance());
  EXPECT_TRUE(w.object("VehicleMinimap").active_self());
  // The hand-over from walking to driving is complete in both directions: everything on foot goes
  // off, the hero included, and the vehicle's camera and controls come on.
  for (const char* off : {"PlayerCanvas", "PlayerCamera", "TouchPad", "Hero"}) EXPECT_FALSE(w.object(off).active_self()) << off;
  for (const char* on : {"VehicleCamera", "VehicleCanvas"}) EXPECT_TRUE(w.object(on).active_self()) << on;
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

INSTANTIATE_TEST_SUITE_P(, RescueDoorButton,
                         testing::Values(DoorCase{"Jungle3TurnsTo112", 2, 3, true, 112.f},
                                         DoorCase{"City0TurnsTo180", 1, 0, true, 180.f},
                                         DoorCase{"City2TurnsToMinus90", 1, 2, true, -90.f},
                                         DoorCase{"Jungle5KeepsItsRotation", 2, 5, false, 0.f}),
                         rh_test::CaseName());

// ---------------------------------------------------------------------------
// Each action ends with the working panel after its timed wait, no sooner.

struct TimedCase {
  std::string name;
  int mode, level;
  std::string operation;
  double seconds;  // from the press to the panel
  // Called once the panel is up, for the results particular to this action; what the actions have
  // in common is checked in the test itself.
  std::function<void(ActionsWorld&)> at_end;
  friend void PrintTo(const TimedCase& c, std::ostream* os) { *os << c.name; }
};

class RescueTimedActions : public testing::TestWithParam<TimedCase> {};

TEST_P(RescueTimedActions, ShowThePanelAfterTheirWait) {
  const TimedCase& c = GetParam();
  ActionsWorld w;
  w.play(c.mode, c.level);
  // The controls start switched on, so that the later check proves the action turned them off.
  w.object("PlayerCanvas").set_active(true);
  w.call(c.operation);
  // The panel has to appear within 0.05 s either side of the stated time: for 3.0 s it is hidden
  // at 2.95 s and shown at 3.05 s. A change to an action's wait therefore needs the same change in
  // its row.
  w.game_seconds(c.seconds - 0.05);
  EXPECT_FALSE(w.panel_shown()) << "too soon";
  w.game_seconds(0.1);
  EXPECT_TRUE(w.panel_shown());
  EXPECT_FALSE(w.object("PlayerCanvas").active_self()) << "controls off";
  c.at_end(w);
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

bool door_open(ActionsWorld& w, const char* door) {
  return w.ambulance_part(door).get_component<engine::Animator>()->get_bool("Open");
}

// Shared by both stretcher actions, which end alike though they last 12 s and 11 s. The casualty
// has passed from the hero to the ambulance, and the stretcher and both doors are back in their
// closed state. The object names carry the level number, so it is read from the manager and not
// written per row.
void stretcher_done(ActionsWorld& w) {
  const int level = w.manager().LevelCount;
  EXPECT_TRUE(w.ambulance_part("Patient" + std::to_string(level)).active_self());
  EXPECT_FALSE(w.object("Hero/Carried" + std::to_string(level)).active_self());
  EXPECT_FALSE(w.ambulance_part("Stretcher").get_component<engine::Animator>()->get_bool("Straticher"));
  EXPECT_FALSE(door_open(w, "DoorL"));
  EXPECT_FALSE(door_open(w, "DoorR"));
  EXPECT_TRUE(w.object("Hud/FadingPanel").active_self());
}

INSTANTIATE_TEST_SUITE_P(
    , RescueTimedActions,
    testing::Values(
        TimedCase{"Pull", 1, 0, "PullButtonFun", 3.0,
                  [](ActionsWorld& w) { EXPECT_FALSE(w.hero_animator().get_bool("Pull")); }},
        TimedCase{"OpenTheAmbulance", 1, 2, "GrabButtonFun", 1.0,
                  [](ActionsWorld& w) {
                    EXPECT_TRUE(door_open(w, "DoorL"));
                    EXPECT_TRUE(door_open(w, "DoorR"));
                  }},
        TimedCase{"TakeUpTheCasualty", 1, 0, "PickPatientFun", 1.4,
                  [](ActionsWorld& w) {
                    // The casualty exists as two objects, one in the level's record and one on the
                    // hero; taking it up hides the first and shows the second.
                    EXPECT_FALSE(w.record_part(0, "Patient").active_self());
                    EXPECT_TRUE(w.object("Hero/Carried0").active_self());
                    EXPECT_FALSE(w.hero_animator().get_bool("PickPatient"));
                  }},
        TimedCase{"CheckUp", 1, 4, "StandtositFun", 5.0,
                  [](ActionsWorld& w) { EXPECT_EQ(w.hero_animator().get_integer("CheckUp"), 1); }},
        TimedCase{"StandUp", 1, 4, "StandUpFun", 3.0,
                  [](ActionsWorld& w) {
                    // No step has begun in this test, so the counter goes from 0 to 1. NextWorking
                    // adds its own 1 later, which is how one step number is passed over.
                    EXPECT_EQ(w.manager().WorkingCount, 1) << "adds 1 before its panel";
                    EXPECT_TRUE(w.object("Hero/Carried4").active_self());
                    EXPECT_FALSE(w.record_part(4, "Patient").active_self());
                    EXPECT_EQ(w.hero_animator().get_integer("CheckUp"), 0);
                  }},
        TimedCase{"Stretcher", 1, 7, "Straitcher", 12.0, stretcher_done},
        TimedCase{"DoorOpenStretcher", 2, 1, "DoorOpenFun", 11.0, stretcher_done}),
    rh_test::CaseName());

}  // namespace
