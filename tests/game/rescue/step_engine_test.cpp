// The treatment step engine on the levels that share the five-step shape:
// NextWorking and working, the working points (WorkingCheck) and the working
// panel's hand-over (OffWorkingPanel). The test plays the parts that belong
// to other components the way they will: the ambulance's step-out at the
// pick-up zone, the hero's contact with a working point and the end of each
// action, which shows the working panel.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/control/orbit_camera.h"
#include "engine/ui/text_label.h"
#include "engine/ui/touch_controls.h"
#include "game/rescue/ambulance_controller.h"
#include "game/rescue/ambulance_levels.h"
#include "game/rescue/kx_game_manager.h"
#include "game/rescue/working_check.h"
#include "tests/support/rescue_fixture.h"
#include "tests/support/test_world.h"

namespace {

using engine::GameObject;

class TreatmentWorld : public rh_test::RescueWorld {
 public:
  // Starts the level and plays up to the ambulance standing in the pick-up zone.
  void drive_to_the_casualty(int mode, int level) {
    choose_level(mode, level, 1);
    start();
    click("Hud/SkipButton");
    click("Hud/InstructionPannel/Confirm");
  }

  // What the ambulance does in the pick-up zone: it parks, the hero steps out
  // at its PlayerPoint and the working panel is shown.
  void step_out() {
    GameObject& ambulance = *manager().Ambulance;
    ambulance.set_position_and_rotation(record_part(manager().LevelCount, "PickPoint").position(),
                                        record_part(manager().LevelCount, "PickPoint").rotation());
    object("VehicleCanvas").set_active(false);
    GameObject& out = *ambulance.get_component<game::AmbulanceController>()->PlayerPoint;
    hero().set_active(true);
    hero().set_position_and_rotation(out.position(), out.rotation());
    object("PlayerCamera").set_active(true);
    object("TouchPad").set_active(true);
    show_panel();
  }

  void show_panel() { object("Hud/Workingpannel").set_active(true); }
  bool panel_shown() { return object("Hud/Workingpannel").active_self(); }
  // The working panel's 5 s and a frame or two.
  void hand_over() { game_seconds(5.05); }

  // The hero's first contact with the working point: it marks the point, hides
  // the on-foot controls, takes the joystick binding and calls the arrival.
  void enter_working_point() {
    std::vector<GameObject*> points = working_points();
    ASSERT_EQ(points.size(), 1u);
    auto* check = points.front()->get_component<game::WorkingCheck>();
    ASSERT_NE(check, nullptr);
    ASSERT_FALSE(check->once) << "the point was entered before";
    check->once = true;
    object("PlayerCanvas").set_active(false);
    joystick().set_binding_enabled(false);
    call("working");
  }

  // The end of an action: its button hidden, the controls off, the panel shown.
  void finish_action(const std::string& button) {
    object("Hud/Buttons/" + button).set_active(false);
    object("PlayerCanvas").set_active(false);
    show_panel();
  }

  // The stand-up action adds 1 to the step counter before its panel.
  void stand_up() {
    object("Hud/Buttons/StandUpButton").set_active(false);
    object("PlayerCanvas").set_active(false);
    manager().WorkingCount += 1;
    show_panel();
  }

  std::string text_of(const std::string& path) { return object(path).get_component<engine::TextLabel>()->text(); }
  std::string hint(int step) { return "L" + std::to_string(manager().LevelCount) + " step " + std::to_string(step); }

  std::set<std::string> shown_buttons() {
    std::set<std::string> shown;
    for (const char* b : rh_test::kActionButtons)
      if (object(std::string("Hud/Buttons/") + b).active_self()) shown.insert(b);
    return shown;
  }

  GameObject& door(int k) { return *manager().Ambulance->get_component<game::AmbulanceController>()->DoorPosition[k]; }

  // The only working point stands at `place` and both guide arrows point at it.
  testing::AssertionResult one_point_at(const GameObject& place) {
    const std::vector<GameObject*> points = working_points();
    if (points.size() != 1) return testing::AssertionFailure() << points.size() << " working points";
    if (auto r = rh_test::same_place(*points.front(), place); !r) return r;
    if (hero_arrow_target() != points.front()) return testing::AssertionFailure() << "the hero's arrow points elsewhere";
    if (ambulance_arrow_target() != points.front())
      return testing::AssertionFailure() << "the ambulance's arrow points elsewhere";
    return testing::AssertionSuccess();
  }

  testing::AssertionResult camera_at(float h, float v) {
    if (orbit().angleH == h && orbit().angleV == v) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "camera " << orbit().angleH << " / " << orbit().angleV << ", expected " << h
                                       << " / " << v;
  }
};

// The hero stands upright, turned to this yaw (degrees: 0 faces +z, 90 faces +x).
testing::AssertionResult heading(const GameObject& hero, float yaw_deg) {
  const float rad = yaw_deg * 3.14159265f / 180.f;
  if (auto r = rh_test::near(hero.forward(), {std::sin(rad), 0.f, std::cos(rad)}); !r)
    return testing::AssertionFailure() << "not facing yaw " << yaw_deg << ": " << r.message();
  return rh_test::near(hero.up(), {0.f, 1.f, 0.f});
}

testing::AssertionResult same_rotation(const engine::Quat& a, const engine::Quat& b) {
  if (std::abs(glm::dot(a, b)) > 1.f - 1e-6f) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "the rotation changed";
}

// ---------------------------------------------------------------------------
// The levels of the shared shape: the same five steps, with the camera
// angles and hero turns each level's record gives as the shape's parameters.

struct Angles {
  float h, v;
};

struct ShapeCase {
  std::string name;
  int mode, level;
  friend void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }
};

// What a level's parameters say: camera angles "H V", a turn "yaw N", the snap.
struct ShapeParams {
  Angles a, b, c, d;  // step 1 beginning, step 1 arrival, step 4 beginning, step 4 arrival and step 6 beginning
  std::optional<float> yaw_at_4, yaw_at_6;
  bool snaps;  // the check-up puts the hero on WP0

  explicit ShapeParams(const game::AmbulanceLevels& level) {
    const auto& p = level.ShapeParams;
    auto angles = [&p](const char* name) {
      Angles out{};
      std::istringstream(p.at(name)) >> out.h >> out.v;
      return out;
    };
    auto turn = [&p](const char* name) -> std::optional<float> {
      auto it = p.find(name);
      if (it == p.end()) return std::nullopt;
      std::istringstream in(it->second);
      std::string verb;
      float yaw = 0.f;
      in >> verb >> yaw;
      return yaw;
    };
    a = angles("A");
    b = angles("B");
    c = angles("C");
    d = angles("D");
    yaw_at_4 = turn("turn4");
    yaw_at_6 = turn("turn6");
    snaps = p.count("snap") > 0;
  }
};

class RescueShapeSteps : public testing::TestWithParam<ShapeCase> {
 protected:
  TreatmentWorld w;
};

TEST_P(RescueShapeSteps, RunFromThePickUpToTheDoor) {
  w.drive_to_the_casualty(GetParam().mode, GetParam().level);
  game::KX_GameManager& m = w.manager();
  ASSERT_EQ(m.current_level().StepShape.name, "FiveStepShape");
  const ShapeParams c(m.current_level());
  w.step_out();
  w.game_seconds(4.9);
  EXPECT_EQ(m.WorkingCount, 0) << "the panel waits 5 s";
  EXPECT_TRUE(w.working_points().empty());

  // Step 1: a working point at WP0, the controls, camera A.
  w.joystick().set_binding_enabled(false);
  w.game_seconds(0.15);
  ASSERT_EQ(m.WorkingCount, 1);
  EXPECT_FALSE(w.panel_shown());
  EXPECT_EQ(w.text_of("Hud/WorkingText"), w.hint(1));
  EXPECT_TRUE(w.one_point_at(w.record_part(m.LevelCount, "WP0")));
  const engine::Ref<GameObject> first = w.working_points().front();
  EXPECT_TRUE(w.object("PlayerCanvas").active_self());
  EXPECT_TRUE(w.camera_at(c.a.h, c.a.v));
  EXPECT_TRUE(w.joystick().binding_enabled());
  EXPECT_TRUE(w.shown_buttons().empty());

  const engine::Vec3 stood_at = w.hero().position();
  w.enter_working_point();
  EXPECT_EQ(w.text_of("Hud/InstructionText"), w.hint(1));
  if (c.snaps) {
    EXPECT_TRUE(rh_test::same_place(w.hero(), w.record_part(m.LevelCount, "WP0")));
  } else {
    EXPECT_TRUE(rh_test::near(w.hero().position(), stood_at)) << "this level's check-up does not move the hero";
  }
  EXPECT_EQ(w.shown_buttons(), std::set<std::string>{"StandtoSitButton"});
  EXPECT_TRUE(w.camera_at(c.b.h, c.b.v));

  // Step 2 only shows a button: the controls stay off, the joystick binding comes back.
  w.finish_action("StandtoSitButton");
  EXPECT_FALSE(w.joystick().binding_enabled());
  w.hand_over();
  ASSERT_EQ(m.WorkingCount, 2);
  EXPECT_EQ(w.text_of("Hud/WorkingText"), w.hint(2));
  EXPECT_EQ(w.shown_buttons(), std::set<std::string>{"StandUpButton"});
  EXPECT_FALSE(w.object("PlayerCanvas").active_self());
  EXPECT_TRUE(w.joystick().binding_enabled());
  EXPECT_EQ(w.working_points(), std::vector<GameObject*>{first.get()}) << "the check-up point still stands";

  // The stand-up skips step 3: the next hint is [4] and the point is at door D1.
  w.stand_up();
  const engine::Quat turned_before = w.hero().rotation();
  w.hand_over();
  ASSERT_EQ(m.WorkingCount, 4);
  EXPECT_EQ(w.text_of("Hud/WorkingText"), w.hint(4));
  EXPECT_FALSE(first) << "the new working point removed the old one";
  EXPECT_TRUE(w.one_point_at(w.door(1)));
  const engine::Ref<GameObject> second = w.working_points().front();
  EXPECT_FALSE(second->get_component<game::WorkingCheck>()->once);
  EXPECT_TRUE(w.object("PlayerCanvas").active_self());
  EXPECT_TRUE(w.camera_at(c.c.h, c.c.v));
  if (c.yaw_at_4) {
    EXPECT_TRUE(heading(w.hero(), *c.yaw_at_4));
  } else {
    EXPECT_TRUE(same_rotation(w.hero().rotation(), turned_before));
  }
  EXPECT_TRUE(w.shown_buttons().empty());

  w.enter_working_point();
  EXPECT_EQ(w.text_of("Hud/InstructionText"), w.hint(4));
  EXPECT_EQ(w.shown_buttons(), std::set<std::string>{"OpenVanDoor"});
  EXPECT_TRUE(w.camera_at(c.d.h, c.d.v));

  // Step 5: the stretcher button, controls off (even if something showed them
  // meanwhile); the joystick binding comes back all the same.
  w.finish_action("OpenVanDoor");
  EXPECT_FALSE(w.joystick().binding_enabled());
  w.object("PlayerCanvas").set_active(true);
  w.hand_over();
  ASSERT_EQ(m.WorkingCount, 5);
  EXPECT_EQ(w.shown_buttons(), std::set<std::string>{"StraitcherButton"});
  EXPECT_FALSE(w.object("PlayerCanvas").active_self());
  EXPECT_TRUE(w.joystick().binding_enabled());
  EXPECT_EQ(w.working_points(), std::vector<GameObject*>{second.get()});

  // Step 6: the last point, at door D2, where the hero gets in.
  w.finish_action("StraitcherButton");
  const engine::Quat turned_before_6 = w.hero().rotation();
  w.hand_over();
  ASSERT_EQ(m.WorkingCount, 6);
  EXPECT_EQ(w.text_of("Hud/WorkingText"), w.hint(6));
  EXPECT_FALSE(second);
  EXPECT_TRUE(w.one_point_at(w.door(2)));
  EXPECT_TRUE(w.object("PlayerCanvas").active_self());
  EXPECT_TRUE(w.camera_at(c.d.h, c.d.v));
  if (c.yaw_at_6) {
    EXPECT_TRUE(heading(w.hero(), *c.yaw_at_6));
  } else {
    EXPECT_TRUE(same_rotation(w.hero().rotation(), turned_before_6));
  }
  w.enter_working_point();
  EXPECT_EQ(w.shown_buttons(), std::set<std::string>{"DoorButton"});
  EXPECT_TRUE(w.camera_at(c.d.h, c.d.v));
  EXPECT_FALSE(w.panel_shown());
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

INSTANTIATE_TEST_SUITE_P(, RescueShapeSteps,
                         testing::Values(ShapeCase{"City4", 1, 4}, ShapeCase{"City7", 1, 7}, ShapeCase{"City8", 1, 8},
                                         ShapeCase{"Jungle0", 2, 0}, ShapeCase{"Jungle1", 2, 1},
                                         ShapeCase{"Jungle2", 2, 2}, ShapeCase{"Jungle3", 2, 3},
                                         ShapeCase{"Jungle4", 2, 4}, ShapeCase{"Jungle6", 2, 6},
                                         ShapeCase{"Jungle8", 2, 8}, ShapeCase{"Jungle9", 2, 9}),
                         rh_test::CaseName());

// ---------------------------------------------------------------------------
// A working point replaces the one before it in the same moment.

TEST(RescueWorkingPoint, ANewPointRemovesTheOldOneAtOnceAndTakesBothArrows) {
  TreatmentWorld w;
  w.drive_to_the_casualty(1, 4);
  w.step_out();
  w.hand_over();
  ASSERT_EQ(w.working_points().size(), 1u);
  const engine::Ref<GameObject> old_point = w.working_points().front();
  old_point->get_component<game::WorkingCheck>()->once = true;

  // As after the stand-up, without a frame in between.
  w.manager().WorkingCount = 3;
  w.call("NextWorking");
  EXPECT_FALSE(old_point);
  EXPECT_TRUE(w.one_point_at(w.door(1)));
  EXPECT_FALSE(w.working_points().front()->get_component<game::WorkingCheck>()->once);
  EXPECT_NE(engine::TypeOf<game::WorkingCheck>::info().field("once"), nullptr) << "scene data may set once";
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

// ---------------------------------------------------------------------------
// The working panel hands over to the next step 5 s after it is shown, and
// only if it is still shown then.

struct PanelCase {
  std::string name;
  std::vector<std::pair<double, bool>> switches;  // game seconds after the first show: shown or hidden
  double begins_at;                               // when the step begins; < 0: never
  friend void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.name; }
};

class RescueWorkingPanel : public testing::TestWithParam<PanelCase> {};

TEST_P(RescueWorkingPanel, BeginsTheNextStepFiveSecondsAfterItIsShown) {
  const PanelCase& c = GetParam();
  TreatmentWorld w;
  w.drive_to_the_casualty(1, 4);
  game::KX_GameManager& m = w.manager();
  ASSERT_EQ(m.WorkingCount, 0);

  const double t0 = w.world.time().game_time;
  size_t next = 0;
  double began = -1.0;
  while (w.world.time().game_time - t0 < 12.0) {
    const double now = w.world.time().game_time - t0;
    for (; next < c.switches.size() && c.switches[next].first <= now + 1e-6; ++next)
      w.object("Hud/Workingpannel").set_active(c.switches[next].second);
    w.world.step_frame(rh_test::GameWorld::kFrame);
    if (began < 0 && m.WorkingCount > 0) began = w.world.time().game_time - t0;
  }
  if (c.begins_at < 0) {
    EXPECT_EQ(m.WorkingCount, 0) << "began at " << began;
    EXPECT_TRUE(w.working_points().empty());
  } else {
    EXPECT_EQ(m.WorkingCount, 1) << "one hand-over per showing";
    EXPECT_GE(began, c.begins_at - 1e-6);
    EXPECT_LE(began, c.begins_at + 2.0 * rh_test::GameWorld::kFrame);
    EXPECT_FALSE(w.panel_shown()) << "the panel hides itself";
  }
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

INSTANTIATE_TEST_SUITE_P(, RescueWorkingPanel,
                         testing::Values(PanelCase{"AfterFiveSeconds", {{0.0, true}}, 5.0},
                                         PanelCase{"HiddenEarlyBeginsNothing", {{0.0, true}, {3.0, false}}, -1.0},
                                         PanelCase{"HiddenJustBeforeItsTime", {{0.0, true}, {4.9, false}}, -1.0},
                                         PanelCase{"ShownAgainWaitsAFreshFiveSeconds",
                                                   {{0.0, true}, {3.0, false}, {4.0, true}},
                                                   9.0},
                                         PanelCase{"ShownWhileShownKeepsTheFirstTime", {{0.0, true}, {2.0, true}}, 5.0}),
                         rh_test::CaseName());

}  // namespace
