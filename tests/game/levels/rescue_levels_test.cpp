// Every City and Jungle rescue level of the shipped gameplay scene, played
// from the cut scene to the complete panel by a player who only taps, holds
// and reaches what the level shows: the level's own steps in order, the
// reward and the unlock in the saved progress, the success event, and the
// next level chosen from the complete panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/rescue/kx_game_manager.h"
#include "tests/game/hud/hud_world.h"
#include "tests/game/levels/level_player.h"

namespace rh_test {
namespace {

struct LevelCase {
  const char* name;
  int mode;  // 1 City, 2 Jungle
  int level;
  // Every value the step counter holds for at least a frame, in order. A
  // step that skips ahead (City 2's 6 goes on to 8, City 5's 3 to 4 in its
  // beginning) shows only where it lands; a stand-up adds one of its own.
  std::vector<int> steps;
  bool fly = false;  // flies the ambulance to the casualty
};
void PrintTo(const LevelCase& c, std::ostream* out) { *out << c.name; }

const std::vector<int> kShape{0, 1, 2, 3, 4, 5, 6};

constexpr int kCoinsBefore = 500;
constexpr int kReward = 1800;
constexpr int kLastLevel = 9;
constexpr double kLimitS = 900.0;  // game seconds; the longest level needs about 250

class RescueLevel : public testing::TestWithParam<LevelCase> {};

TEST_P(RescueLevel, PlaysThroughToTheCompletePanel) {
  const LevelCase& c = GetParam();
  const char* lock_key = c.mode == 1 ? "LevelLock" : "LevelLock2";
  const char* level_key = c.mode == 1 ? "CurrentLevel" : "CurrentLevel2";
  HudWorld w(false);
  w.choose(c.mode, c.level);
  w.set("Coins", kCoinsBefore);
  w.set(lock_key, c.level);  // the level just unlocked: completing it opens the next
  w.start();

  LevelPlayer player(w);
  if (c.fly) player.fly_to_pick_up();
  std::string played;
  const bool completed = player.play(kLimitS);
  for (const std::string& a : player.actions()) played += "\n  " + a;
  ASSERT_TRUE(completed) << "stuck at step " << w.manager().WorkingCount << " after:" << played;

  EXPECT_EQ(player.steps(), c.steps) << played;
  EXPECT_EQ(w.read("Coins"), kCoinsBefore + kReward);
  EXPECT_EQ(w.read(lock_key), std::min(c.level + 1, kLastLevel));
  const std::string success =
      std::string(c.mode == 1 ? "Success_CityModeLevel" : "Success_JungleModeLevel") + std::to_string(c.level);
  const Events events = w.events_since_start();
  EXPECT_EQ(std::count(events.begin(), events.end(), success), 1) << success;
  for (const std::string& e : w.errors()) ADD_FAILURE() << e;

  ASSERT_TRUE(w.click("Canvas/Complete_Pannel/NextButton"));
  w.frames(2);
  if (c.level == kLastLevel) {
    EXPECT_EQ(w.read(level_key), kLastLevel);
    EXPECT_EQ(w.world.scene_index(), 2) << "back to the level selection";
  } else {
    EXPECT_EQ(w.read(level_key), c.level + 1);
    EXPECT_EQ(w.world.scene_index(), HudWorld::kGameplayScene);
  }
}

INSTANTIATE_TEST_SUITE_P(
    , RescueLevel,
    testing::Values(LevelCase{"City0CarCrash", 1, 0, {0, 1, 2, 3, 4, 5, 6, 7}},
                    LevelCase{"City1HeartAttackOnFoot", 1, 1, {0, 1, 2, 3, 4, 5}},
                    LevelCase{"City2TwoFires", 1, 2, {0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, 14, 15}},
                    LevelCase{"City3OnFoot", 1, 3, {0, 1, 2, 3, 4}},
                    LevelCase{"City4", 1, 4, kShape},
                    LevelCase{"City4Flown", 1, 4, kShape, true},
                    LevelCase{"City5BurningCar", 1, 5, {0, 1, 2, 4, 5, 6, 7, 8, 9, 10}},
                    LevelCase{"City6OnFoot", 1, 6, {0, 1, 2, 3, 4}},
                    LevelCase{"City7", 1, 7, kShape},
                    LevelCase{"City8", 1, 8, kShape},
                    LevelCase{"City9FireAndCones", 1, 9, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
                    LevelCase{"Jungle0", 2, 0, kShape},
                    LevelCase{"Jungle1", 2, 1, kShape},
                    LevelCase{"Jungle2", 2, 2, kShape},
                    LevelCase{"Jungle3", 2, 3, kShape},
                    LevelCase{"Jungle4", 2, 4, kShape},
                    LevelCase{"Jungle5CarriedToTheFlock", 2, 5, {0, 1, 2, 3}},
                    LevelCase{"Jungle6", 2, 6, kShape},
                    LevelCase{"Jungle7CarriedToTheHerd", 2, 7, {0, 1, 2, 3}},
                    LevelCase{"Jungle8", 2, 8, kShape},
                    LevelCase{"Jungle9", 2, 9, kShape, true}),
    [](const testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

// The Vlc button of City 9 is tapped once per cone place, the hero walking to
// each; only the last cone brings the working panel.
TEST(RescueLevelCones, OneTapPerPlaceThenThePanel) {
  HudWorld w(false);
  w.choose(1, 9);
  w.start();
  LevelPlayer player(w);
  ASSERT_TRUE(player.play(kLimitS));
  const std::vector<std::string>& a = player.actions();
  EXPECT_EQ(std::count(a.begin(), a.end(), "tap VlcButton"), 3);
  EXPECT_EQ(std::count(a.begin(), a.end(), "reach VlcCollider"), 3);
}

}  // namespace
}  // namespace rh_test
