// The level timer on the shipped gameplay scene: the limit of the level being
// played, the whole seconds shown, the fail at zero, and the pause.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/ui/text_label.h"
#include "game/hud/timer_script.h"
#include "game/rescue/kx_game_manager.h"
#include "tests/game/hud/hud_world.h"
#include "tests/support/test_world.h"

namespace {

using rh_test::Events;
using rh_test::HudWorld;

// Table cases print as their names in failure messages.
template <class Case>
  requires requires(const Case& c) { c.name; }
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// the case structs. The constraint limits it to types that have a name member.
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

// Empty until play starts: the label gets its first text on the first frame after GamePlay().
std::string shown(HudWorld& w) { return w.object("Canvas/Timer").get_component<engine::TextLabel>()->text(); }

// Gives every level record a limit of its own (index + 0.25 s, plus `base`)
// before the level start reads one.
void distinct_limits(HudWorld& w, float base) {
  auto& levels = w.manager()._ambulanceLevels;
  // The quarter second is exact in a float and rounds down, so a fresh limit shows as base +
  // index: record 13 with base 40 gives 53.25 and "53".
  for (size_t i = 0; i < levels.size(); ++i) levels[static_cast<long>(i)]->Timer = base + static_cast<float>(i) + 0.25f;
}

// ---------------------------------------------------------------------------

struct FormatCase {
  std::string name;
  float seconds;
  std::string text;
};

class HudTimerText : public testing::TestWithParam<FormatCase> {};

// Halves tell the rounding rule apart: 2.5 must give "3", where rounding to even would give "2". A
// count just below zero must print "0" without a minus sign.
TEST_P(HudTimerText, RoundsToWholeSecondsHalvesAwayFromZero) {
  EXPECT_EQ(game::TimerScript::format_seconds(GetParam().seconds), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(, HudTimerText,
                         testing::Values(FormatCase{"Ninety", 90.f, "90"},
                                         FormatCase{"JustBelowNinety", 89.98f, "90"},
                                         FormatCase{"TenPointFour", 10.4f, "10"},
                                         FormatCase{"TenPointSix", 10.6f, "11"},
                                         FormatCase{"NinePointFive", 9.5f, "10"},
                                         FormatCase{"TwoPointFive", 2.5f, "3"},
                                         FormatCase{"OnePointFive", 1.5f, "2"},
                                         FormatCase{"OneHalf", 0.5f, "1"},
                                         FormatCase{"PointTwo", 0.2f, "0"},
                                         FormatCase{"Zero", 0.f, "0"},
                                         FormatCase{"JustPastZero", -0.01f, "0"},
                                         FormatCase{"Hundreds", 359.7f, "360"}),
                         rh_test::CaseName{});

// ---------------------------------------------------------------------------

struct LevelCase {
  std::string name;
  int mode;
  int level;  // within the mode
  // Jungle levels follow the ten city ones, so level 3 of mode 2 is record 13.
  int index;  // rescue catalogue index
};

class HudTimer : public testing::TestWithParam<LevelCase> {
 protected:
  // The order matters: load() reads the mode that choose() stored, and it runs no frame, so the
  // limits can still be replaced before the level start picks one up.
  void SetUp() override {
    w.choose(GetParam().mode, GetParam().level);
    w.load();
    distinct_limits(w, 40.f);
    w.frames(1);  // the level start, then the timer's first activation
    limit = 40.f + static_cast<float>(GetParam().index) + 0.25f;
  }

  void start_play() { w.manager().GamePlay(); }

  HudWorld w;
  float limit = 0.f;
};

TEST_P(HudTimer, TakesTheLimitOfTheLevelPlayedAndWaitsForPlay) {
  EXPECT_FLOAT_EQ(w.timer().timeCount, limit);
  w.game_seconds(2.0);  // the cut scene: the timer waits
  EXPECT_FLOAT_EQ(w.timer().timeCount, limit);
  EXPECT_EQ(shown(w), "");

  start_play();
  w.frames(1);
  EXPECT_EQ(shown(w), std::to_string(40 + GetParam().index)) << "the limit shows at once";
  w.game_seconds(3.0);
  // The extra 1/60 is the single frame stepped before the three seconds. The tolerance absorbs
  // float error summed over 180 frames but is far smaller than one frame, so a miscounted frame
  // still fails.
  EXPECT_NEAR(w.timer().timeCount, limit - 3.f - 1.f / 60.f, 1e-3f);
  EXPECT_EQ(shown(w), std::to_string(40 + GetParam().index - 3));
  // Game seconds, not real ones.
  w.world.set_time_scale(0.5f);
  // At half speed this steps 120 frames, each worth 1/120 s of game time.
  w.game_seconds(1.0);
  EXPECT_NEAR(w.timer().timeCount, limit - 4.f - 1.f / 60.f, 1e-3f);
}

TEST_P(HudTimer, FailsTheLevelOnceAtZero) {
  w.timer().timeCount = 1.f;
  start_play();
  w.game_seconds(0.9);
  EXPECT_FALSE(w.active("Canvas/Fail_Pannel"));
  EXPECT_TRUE(w.manager().TimeCount);
  // Rounding shows zero before the count gets there, so the text alone does not mean the level has
  // failed.
  EXPECT_EQ(shown(w), "0");  // 0.1 s left

  w.game_seconds(0.2);
  EXPECT_TRUE(w.active("Canvas/Fail_Pannel"));
  EXPECT_FALSE(w.manager().TimeCount);
  EXPECT_EQ(shown(w), "0");
  const float stopped = w.timer().timeCount;
  // The last frame may carry the count slightly below zero, hence no exact comparison.
  EXPECT_LE(stopped, 0.f);

  w.game_seconds(2.0);
  EXPECT_FLOAT_EQ(w.timer().timeCount, stopped) << "the count stops with the fail";
  // SetUp() calls load() rather than start(), so the events counted here include those of the
  // level start; the prefix picks out the fails.
  Events fails;
  for (const std::string& e : w.events_since_start())
    if (e.rfind("Fail_", 0) == 0) fails.push_back(e);
  EXPECT_EQ(fails.size(), 1u);
}

TEST_P(HudTimer, StandsStillWhilePausedAndGoesOnAfterResume) {
  start_play();
  w.game_seconds(1.0);
  const float before = w.timer().timeCount;
  const std::string text = shown(w);

  ASSERT_TRUE(w.click("Canvas/PauseButton"));
  // game_seconds() throws at time scale 0, so this line also requires that the pause leaves the
  // world running.
  w.game_seconds(5.0);  // a rescue level runs on behind the pause panel
  EXPECT_FLOAT_EQ(w.timer().timeCount, before);
  EXPECT_EQ(shown(w), text);

  ASSERT_TRUE(w.click("Canvas/Pause_Pannel/ResumeButton"));
  w.game_seconds(1.0);
  EXPECT_NEAR(w.timer().timeCount, before - 1.f, 1e-3f);
}

// The jungle rows catch a timer that ignores the mode: Jungle3 expects 53.25, while record 3 would
// give 43.25.
INSTANTIATE_TEST_SUITE_P(, HudTimer,
                         testing::Values(LevelCase{"City0", 1, 0, 0}, LevelCase{"City4", 1, 4, 4},
                                         LevelCase{"Jungle3", 2, 3, 13}, LevelCase{"Jungle9", 2, 9, 19}),
                         rh_test::CaseName{});

}  // namespace
