// The step vocabulary of the level data: each effect as content writes it,
// what it reads as, and the one-line reason when it is not an effect; a
// shared step list with a level's parameters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/rescue/ambulance_levels.h"
#include "game/rescue/kx_game_manager.h"
#include "game/rescue/step_effects.h"
#include "tests/support/test_world.h"

namespace {

using game::steps::Effect;
using game::steps::Place;
using Kind = Effect::Kind;

// One row of the table: `text` goes through parse_effect, `kind` is compared with the result, and
// `check` then looks at the argument fields that this kind fills.
struct EffectCase {
  std::string name;
  std::string text;
  Kind kind;
  // The default does nothing, so a row without arguments can leave it out. It must stay a real
  // callable, because the test calls it for every row and an empty std::function throws when
  // called.
  std::function<void(const Effect&)> check = [](const Effect&) {};
};

class StepEffect : public testing::TestWithParam<EffectCase> {};

TEST_P(StepEffect, ReadsAsItsKindAndArguments) {
  const EffectCase& c = GetParam();
  Effect e;
  std::string error;
  // An assertion that ends the test, because after a failed parse the kind and the arguments would
  // mean nothing; the parser's own reason is printed.
  ASSERT_TRUE(game::steps::parse_effect(c.text, e, error)) << error;
  EXPECT_EQ(e.kind, c.kind);
  c.check(e);
}

// Numbers are kept as written, not wrapped into a circle: "cam -182 -28" reads as h = -182 and v =
// -28, and "yaw 370" stays 370. A single number, as in yaw or shift, lands in `h`, while the count
// of skip_to lands in `n`.
INSTANTIATE_TEST_SUITE_P(
    , StepEffect,
    testing::Values(
        EffectCase{"PointAtADoorPlace", "point_at D2", Kind::PointAt, [](const Effect& e) { EXPECT_EQ(e.place, Place::D2); }},
        EffectCase{"ShowAButton", "show StandUpButton", Kind::Show,
                   [](const Effect& e) { EXPECT_EQ(e.button, &game::KX_GameManager::StandUpButton); }},
        EffectCase{"CameraAngles", "cam -182 -28", Kind::Cam,
                   [](const Effect& e) {
                     EXPECT_FLOAT_EQ(e.h, -182.f);
                     EXPECT_FLOAT_EQ(e.v, -28.f);
                   }},
        EffectCase{"AFractionalShift", "shift -2.5", Kind::Shift, [](const Effect& e) { EXPECT_FLOAT_EQ(e.h, -2.5f); }},
        EffectCase{"SkipTo", "skip_to 8", Kind::SkipTo, [](const Effect& e) { EXPECT_EQ(e.n, 8); }},
        EffectCase{"SpacesAround", "  yaw   370 ", Kind::Yaw, [](const Effect& e) { EXPECT_FLOAT_EQ(e.h, 370.f); }},
        EffectCase{"ADebugLineKeepsItsWords", "debug Enter 1", Kind::Debug,
                   [](const Effect& e) { EXPECT_EQ(e.text, "Enter 1"); }},
        EffectCase{"NoArgument", "minimap_follow_hero", Kind::MiniMapFollowHero}),
    rh_test::CaseName{});

struct BadCase {
  std::string name;
  std::string text;
  std::string reason;  // a part of the message
};

// A separate fixture from StepEffect, since a parameterized suite has one parameter type and runs
// all its tests on all its rows.
class BadStepEffect : public testing::TestWithParam<BadCase> {};

TEST_P(BadStepEffect, IsRefusedWithItsReason) {
  const BadCase& c = GetParam();
  Effect e;
  std::string error;
  EXPECT_FALSE(game::steps::parse_effect(c.text, e, error));
  // Searches for a part of the message, so the wording around it may change without breaking the
  // row.
  EXPECT_NE(error.find(c.reason), std::string::npos) << error;
}

// The rows fail at different points of the reading: the verb, the name after it, the number of
// arguments or their form. A text of spaces alone counts as empty, not as an unknown verb.
INSTANTIATE_TEST_SUITE_P(, BadStepEffect,
                         testing::Values(BadCase{"UnknownVerb", "pointat WP0", "unknown effect 'pointat'"},
                                         BadCase{"UnknownPlace", "point_at WP3", "unknown place 'WP3'"},
                                         BadCase{"UnknownButton", "show StandButton", "unknown action button"},
                                         BadCase{"OneAngle", "cam 90", "two angles"},
                                         BadCase{"NotANumber", "yaw left", "takes a number"},
                                         BadCase{"ANegativeCount", "skip_to -1", "whole number"},
                                         BadCase{"AnArgumentTooMany", "snap now", "takes no argument"},
                                         BadCase{"Empty", "   ", "empty effect"}),
                         rh_test::CaseName{});

// A shared list with parameters: each "$NAME" is the level's value, a
// parameter left out drops its effect, a parameter no step uses is reported.
TEST(StepShape, ComposesWithTheLevelsParameters) {
  rh_test::TestWorld w;
  game::TreatmentSteps& shape = w.world.create_prototype("Shape").add_component<game::TreatmentSteps>();
  shape.steps.resize(1);
  shape.steps[0].step = 4;
  // A parameter can stand for one argument, as in "cam $C", or for a whole effect, as in "$turn4".
  // With the values below these become "cam -54 -19" and "yaw 278".
  shape.steps[0].beginning = {"point_at D1", "cam $C", "$turn4"};
  shape.steps[0].arrival = {"$snap", "show OpenVanDoor"};
  game::AmbulanceLevels& level = w.world.create_object("Level").add_component<game::AmbulanceLevels>();
  level.StepShape.name = "Shape";
  level.StepShape.prototype = &shape.game_object();
  // "snap" is left out and "turn6" is given without a use, so one list covers both mismatches
  // between a shape and its level.
  level.ShapeParams = {{"C", "-54 -19"}, {"turn4", "yaw 278"}, {"turn6", "yaw 83"}};

  std::vector<std::string> problems;
  const std::vector<game::steps::Step> steps = game::steps::compose_steps(level, &problems);
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0].number, 4);
  ASSERT_EQ(steps[0].beginning.size(), 3u);
  EXPECT_EQ(steps[0].beginning[1].kind, Kind::Cam);
  EXPECT_FLOAT_EQ(steps[0].beginning[1].h, -54.f);
  EXPECT_EQ(steps[0].beginning[2].kind, Kind::Yaw);
  EXPECT_FLOAT_EQ(steps[0].beginning[2].h, 278.f);
  // Two arrival effects were written and one remains. The missing parameter is not a problem in
  // itself: the single entry in `problems` is about turn6.
  ASSERT_EQ(steps[0].arrival.size(), 1u) << "no snap given: no snap";
  EXPECT_EQ(steps[0].arrival[0].kind, Kind::Show);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("'turn6' is used by no step"), std::string::npos) << problems[0];
}

// A bad effect is reported with its step and part; the step keeps the rest.
TEST(StepShape, ABadEffectNamesItsStepAndKeepsTheOthers) {
  rh_test::TestWorld w;
  // This level names no shape, so its steps come from its own Steps list.
  game::AmbulanceLevels& level = w.world.create_object("Level").add_component<game::AmbulanceLevels>();
  level.Steps.resize(1);
  level.Steps[0].step = 3;
  // The bad effect stands in the middle, which shows that reading goes on after it: three written,
  // two kept.
  level.Steps[0].beginning = {"controls_on", "point_at WP9", "panel"};
  std::vector<std::string> problems;
  const std::vector<game::steps::Step> steps = game::steps::compose_steps(level, &problems);
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0].beginning.size(), 2u);
  ASSERT_EQ(problems.size(), 1u);
  // The whole message is compared here: step number, part, the effect as written, then the reason
  // parse_effect gives.
  EXPECT_EQ(problems[0], "step 3 beginning 'point_at WP9': unknown place 'WP9'");
}

}  // namespace
