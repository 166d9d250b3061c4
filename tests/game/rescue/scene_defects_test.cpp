// A reference missing from the scene data is one logged line naming the
// manager, the operation and the field; the call is abandoned and the game
// goes on.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/ui/text_label.h"
#include "game/rescue/kx_game_manager.h"
#include "tests/support/rescue_fixture.h"
#include "tests/support/test_world.h"

namespace {

using rh_test::RescueWorld;

struct DefectCase {
  std::string name;
  std::string field;      // left out of City level 4's record
  std::string press;      // a button pressed after the start ("" for none)
  std::string operation;  // the operation that fails
  friend void PrintTo(const DefectCase& c, std::ostream* os) { *os << c.name; }
};

class RescueSceneDefects : public testing::TestWithParam<DefectCase> {};

TEST_P(RescueSceneDefects, LogOneLineAndTheGameGoesOn) {
  const DefectCase& c = GetParam();
  RescueWorld w;
  w.choose_level(1, 4);
  w.start({.defect_level = 4, .defect_field = c.field});
  if (!c.press.empty()) w.click(c.press);

  ASSERT_EQ(w.errors().size(), 1u);
  const std::string line = w.errors().front();
  for (const std::string& part :
       {std::string("'GameManager'"), std::string("KX_GameManager"), c.operation, "_ambulanceLevels[4]." + c.field})
    EXPECT_NE(line.find(part), std::string::npos) << part << " not in: " << line;

  // What ran before the missing reference stands.
  EXPECT_EQ(w.manager().LevelCount, 4);
  if (c.operation == "on_start") {
    EXPECT_FLOAT_EQ(w.world.time_scale(), 2.f);
    EXPECT_FALSE(w.object("Music/Track4").active_self()) << "the rest of the start is abandoned";
  } else {
    EXPECT_TRUE(w.object("Hud/InstructionPannel").active_self());
    EXPECT_FLOAT_EQ(w.world.time_scale(), 1.f);
  }

  // The world keeps running: frames pass, the panel still hands over, no more errors.
  const double before = w.world.time().game_time;
  w.object("Hud/Workingpannel").set_active(true);
  w.game_seconds(6.0);
  EXPECT_GT(w.world.time().game_time, before + 5.0);
  EXPECT_EQ(w.manager().WorkingCount, 1);
  EXPECT_EQ(w.errors().size(), 1u) << w.errors().back();
}

INSTANTIATE_TEST_SUITE_P(, RescueSceneDefects,
                         testing::Values(DefectCase{"RecordWithoutCutScene", "CutScene", "", "on_start"},
                                         DefectCase{"RecordWithoutCallButton", "CallButton", "Hud/SkipButton", "skip"}),
                         rh_test::CaseName());

// ---------------------------------------------------------------------------
// Loading the scene names a level record that cannot carry its steps.

struct CheckCase {
  std::string name;
  int index;                   // the level record with the defect
  int hints;                   // its WorkingText lines
  std::string field;           // left out of it ("" for none)
  std::vector<std::string> problem;  // parts of the one problem reported; empty: none
  friend void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }
};

class RescueSceneChecks : public testing::TestWithParam<CheckCase> {};

TEST_P(RescueSceneChecks, NameTheRecordThatCannotCarryItsSteps) {
  const CheckCase& c = GetParam();
  RescueWorld w;
  const engine::Problems problems =
      w.load_problems({.defect_level = c.index, .defect_field = c.field, .defect_hint_count = c.hints});
  if (c.problem.empty()) {
    EXPECT_TRUE(problems.empty()) << problems.front().to_string();
    return;
  }
  ASSERT_EQ(problems.size(), 1u);
  const std::string text = problems.front().to_string();
  EXPECT_EQ(problems.front().file, "rescue_scene.yaml");
  EXPECT_GT(problems.front().line, 0);
  for (const std::string& part : c.problem) EXPECT_NE(text.find(part), std::string::npos) << part << " not in: " << text;
}

INSTANTIATE_TEST_SUITE_P(
    , RescueSceneChecks,
    testing::Values(
        CheckCase{"ShapeLevelWithoutTheDoorStepsHint", 4, 6, "", {"_ambulanceLevels[4].WorkingText", "step 6"}},
        CheckCase{"TheStandUpJumpStillNeedsHint4", 14, 4, "", {"_ambulanceLevels[14].WorkingText", "step 4"}},
        CheckCase{"SevenHintsCarryAShapeLevel", 4, 7, "", {}},
        CheckCase{"OnFootLevelNeedsTheHintGamePlayShows", 3, 1, "", {"_ambulanceLevels[3].WorkingText", "step 1"}},
        CheckCase{"VehicleLevelNeedsTheDrivingHint", 2, 0, "", {"_ambulanceLevels[2].WorkingText", "step 0"}},
        CheckCase{"NoWorkingPoints", 7, rh_test::kHintLines, "WorkingPoints", {"'Levels/L7'", "WorkingPoints", "WP0"}},
        CheckCase{"City2NeedsTheHintOfItsLastStep", 2, 15, "", {"_ambulanceLevels[2].WorkingText", "step 15"}},
        CheckCase{"SixteenHintsCarryCity2", 2, 16, "", {}},
        CheckCase{"City5NeedsTheHintOfItsLastStep", 5, 10, "", {"_ambulanceLevels[5].WorkingText", "step 10"}},
        CheckCase{"Jungle5NeedsTheHintOfItsDropStep", 15, 3, "", {"_ambulanceLevels[15].WorkingText", "step 3"}}),
    rh_test::CaseName());

}  // namespace
