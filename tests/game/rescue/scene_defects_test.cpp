// A reference missing from the scene data is one logged line naming the
// manager, the operation and the field; the call is abandoned and the game
// goes on.
#include <gtest/gtest.h>

#include <string>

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

}  // namespace
