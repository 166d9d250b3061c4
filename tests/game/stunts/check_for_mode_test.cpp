// The shipped gameplay scene dressed for each mode by CheckForMode, and the
// scene contract it relies on.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/render/scene_settings.h"
#include "game/hud/timer_script.h"
#include "game/rescue/kx_game_manager.h"
#include "game/stunts/check_for_mode.h"
#include "tests/game/hud/hud_world.h"
#include "tests/game/stunts/stunt_world.h"
#include "tests/support/test_world.h"

namespace {

using rh_test::HudWorld;

// GoogleTest's ASSERT macros return without a value, so a helper that hands back a reference has
// to throw instead. GoogleTest reports the exception as a failure of the running test, and no
// caller is left holding a reference made from null.
game::CheckForMode& mode_check(HudWorld& w) {
  auto* check = w.object("ModeCheck").get_component<game::CheckForMode>();
  if (!check) throw std::runtime_error("ModeCheck has no CheckForMode");
  return *check;
}

const engine::SceneSettings& scene_look(HudWorld& w) {
  auto* look = w.world.find_object_of_type<engine::SceneSettings>();
  if (!look) throw std::runtime_error("the gameplay scene has no SceneSettings");
  return *look;
}

// Looks at the scene after load() without a start(), so the flags are the saved ones and not what
// CheckForMode has made of them. The mode test below builds on this state: a stunt start has to
// turn the ramp objects on, a rescue start has to enable the manager.
TEST(StuntSceneContract, TheRescueManagerIsSavedDisabledAndTheStuntObjectsInactive) {
  HudWorld w;
  w.load();
  EXPECT_FALSE(w.manager().enabled());
  for (const auto& thing : mode_check(w).megaRampThings) {
    ASSERT_TRUE(thing) << "an empty entry in megaRampThings";
    EXPECT_FALSE(thing->active_self()) << thing->path();
  }
  // Checks for empty entries only, not for active state; the mode test dereferences these entries
  // without asking.
  for (const auto& thing : mode_check(w).cityJungle) ASSERT_TRUE(thing) << "an empty entry in cityJungle";
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

struct ModeCase {
  std::string name;
  std::optional<int> mode;  // none: the key was never written
  int level;
  bool stunt;
  std::string start_event;  // the rescue manager's level start (empty: none)
};

void PrintTo(const ModeCase& c, std::ostream* out) { *out << c.name; }

class StuntCheckForMode : public testing::TestWithParam<ModeCase> {};

// One body serves both outcomes: manager, object lists and sky are each compared with c.stunt or
// its opposite, so a switch that never happens fails for one of the two kinds.
TEST_P(StuntCheckForMode, DressesTheSceneForTheMode) {
  const ModeCase& c = GetParam();
  HudWorld w;
  if (c.mode) w.choose(*c.mode, c.level);
  w.start();
  game::KX_GameManager& manager = w.manager();
  const game::CheckForMode& check = mode_check(w);

  EXPECT_EQ(manager.enabled(), !c.stunt);
  EXPECT_EQ(manager.is_live(), !c.stunt);
  EXPECT_EQ(game::KX_GameManager::instance.get(), &manager) << "reachable, enabled or not";
  for (const auto& thing : check.megaRampThings) EXPECT_EQ(thing->active_self(), c.stunt) << thing->path();
  for (const auto& thing : check.cityJungle) EXPECT_EQ(thing->active_self(), !c.stunt) << thing->path();
  EXPECT_EQ(scene_look(w).sky_material.name, c.stunt ? check.stuntSky.name : check.rescueSky.name);
  // Saved active for the rescue levels, turned on in Stunt mode: shown either way.
  EXPECT_TRUE(check.pauseBt->active_self());
  EXPECT_TRUE(check.timer->active_self());

  bool started = false;  // a rescue level's start
  // With a start position of 0, rfind can match only at the front, which makes this a prefix test:
  // "Start_CityModeLevel4" counts whatever its level, "Start_StuntModeLevel5" does not.
  for (const std::string& e : w.services.statistics.sent())
    started = started || e.rfind("Start_CityMode", 0) == 0 || e.rfind("Start_JungleMode", 0) == 0;
  if (c.stunt) {
    EXPECT_TRUE(manager.TimeCount) << "the stunt level's timer runs from the start";
    EXPECT_FALSE(started) << "no rescue level start";
    EXPECT_FLOAT_EQ(w.world.time_scale(), 1.f);
    EXPECT_EQ(w.world.find("CityTheme"), nullptr);
  } else {
    EXPECT_FALSE(manager.TimeCount) << "a rescue level's timer waits for play";
    EXPECT_FLOAT_EQ(w.world.time_scale(), 2.f) << "its cut scene runs";
    EXPECT_NE(w.world.find("CityTheme"), nullptr);
    if (!c.start_event.empty()) {
      // The level start has to be the latest event sent: City at level 4 must end on
      // "Start_CityModeLevel4".
      EXPECT_EQ(w.services.statistics.sent().back(), c.start_event);
    }
  }
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

// Only mode 3 gives the stunt scene. A key never written, 0 and the unknown 7 all end in the
// rescue set-up, and for those three the test does not say which start event is sent.
INSTANTIATE_TEST_SUITE_P(, StuntCheckForMode,
                         testing::Values(ModeCase{"NoModeKey", std::nullopt, 0, false, ""},
                                         ModeCase{"NoneChosen", 0, 0, false, ""},
                                         ModeCase{"City", 1, 4, false, "Start_CityModeLevel4"},
                                         ModeCase{"Jungle", 2, 2, false, "Start_JungleModeLevel2"},
                                         ModeCase{"Stunt", 3, 5, true, ""},
                                         ModeCase{"UnknownMode", 7, 0, false, ""}),
                         rh_test::CaseName{});

// The stunt-only objects of the stunt world come on before the timer reads
// its limit, and the rescue-only ones go.
TEST(StuntCheckForModeStuntWorld, TurnsOnTheMegaRampBeforeTheTimerReadsItsLimit) {
  rh_test::StuntWorld w;
  w.choose(13, 0);
  w.start();
  EXPECT_TRUE(w.active("MegaRamp"));
  EXPECT_FALSE(w.active("Rescue"));
  EXPECT_TRUE(w.active("Canvas/PauseButton"));
  // The frame run by start() has already been counted down, so level 13 shows its limit of 113
  // less one frame.
  EXPECT_NEAR(w.timer().timeCount, 113.f - rh_test::StuntWorld::kFrame, 1e-4f);
  EXPECT_FALSE(w.object("GameManager").get_component<game::KX_GameManager>()->enabled());
}

}  // namespace
