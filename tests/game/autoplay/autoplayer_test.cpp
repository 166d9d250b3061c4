// The autoplay bot in the shipped gameplay scene with the real physics: it
// reaches every target with the body the level hands it (on foot, by car,
// in the air), and once the complete panel shows it presses nothing more.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "game/autoplay/autoplayer.h"
#include "game/rescue/kx_game_manager.h"
#include "tests/game/autoplay/progress_lines.h"
#include "tests/game/hud/hud_world.h"

namespace rh_test {
namespace {

constexpr double kLimitS = 600.0;  // game seconds

struct BotCase {
  const char* name;
  int mode, level;
  bool fly;
  std::vector<std::string> phases;  // progress lines that must show, in this order (a part of each)
};
void PrintTo(const BotCase& c, std::ostream* out) { *out << c.name; }

class AutoplayLevel : public testing::TestWithParam<BotCase> {
 protected:
  // Plays until an outcome panel shows; the progress lines in `lines`.
  game::Outcome play(game::Autoplayer& bot) {
    while (bot.outcome() == game::Outcome::Playing && w.world.time().game_time < kLimitS) {
      bot.act();
      w.frames(1);
    }
    return bot.outcome();
  }
  HudWorld w{true};
  std::vector<std::string> lines;
};

TEST_P(AutoplayLevel, ReachesTheCompletePanel) {
  const BotCase& c = GetParam();
  w.choose(c.mode, c.level);
  w.start();
  game::Autoplayer bot(w.world, [this](const std::string& line) { lines.push_back(line); });
  if (c.fly) bot.fly_to_pick_up();
  const game::Outcome outcome = play(bot);
  ASSERT_EQ(outcome, game::Outcome::Complete) << "at step " << w.manager().WorkingCount << ":" << played(lines);

  expect_phases_in_order(lines, c.phases);
  for (const std::string& e : w.errors()) ADD_FAILURE() << e;

  // The outcome panel's buttons are the player's to choose: the bot leaves them.
  const int level_before = w.read(c.mode == 1 ? "CurrentLevel" : "CurrentLevel2");
  for (int i = 0; i < 120; ++i) {
    bot.act();
    w.frames(1);
  }
  EXPECT_TRUE(w.active("Canvas/Complete_Pannel"));
  EXPECT_EQ(w.world.scene_index(), HudWorld::kGameplayScene);
  EXPECT_EQ(w.read(c.mode == 1 ? "CurrentLevel" : "CurrentLevel2"), level_before);
}

INSTANTIATE_TEST_SUITE_P(
    , AutoplayLevel,
    testing::Values(
        BotCase{"City4FlownToTheCasualty", 1, 4, true,
                {"tap skip", "tap start", "tap fly", "flying to PickCollider", "walking to WorkingCollider",
                 "tap DoorButton", "driving to DropCollider"}},
        BotCase{"City3OnFootToTheHospital", 1, 3, false,
                {"walking to WorkingCollider", "tap StandtoSitButton", "tap StandUpButton", "walking to DropCollider"}},
        BotCase{"City9ConesOnEachPlace", 1, 9, false,
                {"driving to PickCollider", "hold SprayingButton", "walking to VlcCollider", "tap VlcButton",
                 "tap VlcButton", "tap VlcButton", "driving to DropCollider"}}),
    [](const testing::TestParamInfo<BotCase>& info) { return std::string(info.param.name); });

// Watching, the bot leaves the skip button alone for as long as the cut scene
// plays, and answers the call once (and only once) its button shows.
TEST(AutoplayWatch, WaitsForTheCallInsteadOfSkipping) {
  HudWorld w{true};
  w.choose(1, 4);
  w.start();
  std::vector<std::string> lines;
  game::Autoplayer bot(w.world, [&](const std::string& line) { lines.push_back(line); });
  bot.watch_cut_scenes();
  auto run = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      bot.act();
      w.frames(1);
    }
  };
  auto said = [&](std::string_view what) {
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& l) { return l.find(what) != std::string::npos; });
  };
  run(300);
  EXPECT_EQ(said("tap skip"), 0);
  game::AmbulanceLevels& level = w.manager().current_level();
  EXPECT_TRUE(level.CutScene->active_in_hierarchy());

  // The scene shows its call button at its end (62 game s after its cars
  // set off); the bot answers it once, and the call plays.
  engine::GameObject& button = *level.CallButton;
  const double give_up = w.world.time().game_time + 90.0;
  while (!button.active_in_hierarchy() && w.world.time().game_time < give_up) run(1);
  ASSERT_TRUE(button.active_in_hierarchy());
  EXPECT_EQ(said("tap call"), 0);
  run(30);
  EXPECT_EQ(said("tap call"), 1);
  EXPECT_EQ(said("tap skip"), 0);
  EXPECT_FALSE(button.active_self());
  EXPECT_TRUE(level.CutScene->active_in_hierarchy()) << "the call plays in the cut scene";
}

}  // namespace
}  // namespace rh_test
