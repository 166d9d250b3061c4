// The outcome panel handler on the shipped gameplay scene, in the three modes:
// the complete panel with the reward and the unlock rules, the fail panel,
// pause and resume, restart, home and next level.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/physics/rigidbody.h"
#include "game/hud/kx_ui_handler.h"
#include "game/hud/timer_script.h"
#include "game/rescue/kx_game_manager.h"
#include "game/stunts/stunt_game_manager.h"
#include "tests/game/hud/hud_world.h"
#include "tests/support/test_world.h"

namespace {

using rh_test::Events;
using rh_test::HudWorld;

// Table cases print as their names in failure messages.
template <class Case>
  requires requires(const Case& c) { c.name; }
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

constexpr const char* kLockKeys[] = {"LevelLock", "LevelLock2", "LevelLock3"};
constexpr const char* kLevelKeys[] = {"CurrentLevel", "CurrentLevel2", "CurrentLevel3"};
constexpr int kOtherLock = 2;  // what the unlock counters of the other modes hold

// The play controls a panel hides.
void expect_play_controls_hidden(HudWorld& w) {
  EXPECT_FALSE(w.active("Canvas/VehicleMinimap"));
  EXPECT_FALSE(w.active("Canvas/PlayerCanvas"));
  EXPECT_FALSE(w.active("Canvas/VehicleCanvas"));
  EXPECT_FALSE(w.active("Canvas/Banner"));
  EXPECT_FALSE(w.manager().TimeCount);
}

// Shows the play controls as they are during a level.
void show_play_controls(HudWorld& w) {
  for (const char* path : {"Canvas/VehicleMinimap", "Canvas/PlayerCanvas", "Canvas/VehicleCanvas"})
    w.object(path).set_active(true);
  w.manager().TimeCount = true;
}

// ---------------------------------------------------------------------------
// Level complete

struct CompleteCase {
  std::string name;
  int mode;
  int level;        // within the mode
  int lock_before;  // the mode's unlock counter
  int lock_after;
  std::string event;  // empty: none
};

class HudComplete : public testing::TestWithParam<CompleteCase> {};

TEST_P(HudComplete, PaysTheRewardUnlocksByTheCounterRuleAndShowsThePanel) {
  const CompleteCase& c = GetParam();
  HudWorld w;
  w.choose(c.mode, c.level);
  for (const char* key : kLockKeys) w.set(key, kOtherLock);
  if (c.mode >= 1) w.set(kLockKeys[c.mode - 1], c.lock_before);
  w.set("Coins", 500);
  w.start();
  show_play_controls(w);
  const float scale = w.world.time_scale();

  w.handler().GameCompleted();

  EXPECT_EQ(w.read("Coins"), 2300);
  for (int m = 1; m <= 3; ++m)
    EXPECT_EQ(w.read(kLockKeys[m - 1]), m == c.mode ? c.lock_after : kOtherLock) << kLockKeys[m - 1];
  EXPECT_TRUE(w.active("Canvas/Complete_Pannel"));
  EXPECT_FALSE(w.active("Canvas/Fail_Pannel"));
  expect_play_controls_hidden(w);
  EXPECT_FLOAT_EQ(w.world.time_scale(), scale);
  EXPECT_EQ(w.events_since_start(), c.event.empty() ? Events{} : Events{c.event});
  EXPECT_EQ(w.adverts_since_start(), (std::vector<std::string>{"fail or success interstitial"}));
  if (c.mode >= 1) {
    EXPECT_TRUE(w.world.log().contains("'Enter" + std::to_string(c.lock_before)));
    EXPECT_TRUE(w.world.log().contains("'Exit" + std::to_string(c.lock_after)));
  } else {
    EXPECT_FALSE(w.world.log().contains("'Enter"));
  }
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

INSTANTIATE_TEST_SUITE_P(
    , HudComplete,
    testing::Values(CompleteCase{"City3AtTheCounter", 1, 3, 3, 4, "Success_CityModeLevel3"},
                    CompleteCase{"City3BelowTheCounter", 1, 3, 4, 4, "Success_CityModeLevel3"},
                    CompleteCase{"City5AboveTheCounter", 1, 5, 3, 3, "Success_CityModeLevel5"},
                    CompleteCase{"City9AtTheCap", 1, 9, 9, 9, "Success_CityModeLevel9"},
                    CompleteCase{"Jungle0AtTheCounter", 2, 0, 0, 1, "Success_JungleModeLevel0"},
                    CompleteCase{"Jungle4BelowTheCounter", 2, 4, 7, 7, "Success_JungleModeLevel4"},
                    CompleteCase{"Jungle8AtTheCounter", 2, 8, 8, 9, "Success_JungleModeLevel8"},
                    CompleteCase{"Jungle9AtTheCap", 2, 9, 9, 9, "Success_JungleModeLevel9"},
                    CompleteCase{"Stunt2BelowTheCounter", 3, 2, 5, 5, "Success_StuntModeLevel2"},
                    CompleteCase{"Stunt9AtTheCounter", 3, 9, 9, 10, "Success_StuntModeLevel9"},
                    CompleteCase{"Stunt13AtTheCounter", 3, 13, 13, 14, "Success_StuntModeLevel13"},
                    CompleteCase{"Stunt14AtTheCap", 3, 14, 14, 14, "Success_StuntModeLevel14"},
                    CompleteCase{"NoModeChosen", 0, 0, 0, 0, ""}),
    rh_test::CaseName{});

// ---------------------------------------------------------------------------
// Level failed

struct ModeCase {
  std::string name;
  int mode;
  int level;  // within the mode
  std::string events;  // the event names' mode part: "CityModeLevel3"
};

const auto kModes = testing::Values(ModeCase{"City", 1, 3, "CityModeLevel3"},
                                    ModeCase{"Jungle", 2, 0, "JungleModeLevel0"},
                                    ModeCase{"Stunt", 3, 11, "StuntModeLevel11"});

class HudFail : public testing::TestWithParam<ModeCase> {};

TEST_P(HudFail, ShowsTheFailPanelOnceAndWritesNothing) {
  const ModeCase& c = GetParam();
  HudWorld w;
  w.choose(c.mode, c.level);
  w.set("Coins", 500);
  w.start();
  show_play_controls(w);
  const float scale = w.world.time_scale();

  w.handler().GameFail();

  EXPECT_TRUE(w.active("Canvas/Fail_Pannel"));
  EXPECT_FALSE(w.active("Canvas/Complete_Pannel"));
  expect_play_controls_hidden(w);
  EXPECT_EQ(w.events_since_start(), (Events{"Fail_" + c.events}));
  EXPECT_EQ(w.adverts_since_start(), (std::vector<std::string>{"fail or success interstitial"}));
  EXPECT_EQ(w.read("Coins"), 500);
  for (const char* key : kLockKeys) EXPECT_EQ(w.read(key), 0) << key;
  EXPECT_FLOAT_EQ(w.world.time_scale(), scale);
  w.game_seconds(1.0);
  EXPECT_EQ(w.events_since_start().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(, HudFail, kModes, rh_test::CaseName{});

// ---------------------------------------------------------------------------
// Pause and resume, through the pause button and the pause panel

class HudPause : public testing::TestWithParam<ModeCase> {};

TEST_P(HudPause, PausesThroughTheButtonAndResumesThroughThePanel) {
  const ModeCase& c = GetParam();
  const bool stunt = c.mode == 3;
  HudWorld w;
  w.choose(c.mode, c.level);
  w.start();  // the rescue manager's cut scene runs at time scale 2; a stunt level at 1
  show_play_controls(w);
  const float scale = w.world.time_scale();
  ASSERT_EQ(scale, stunt ? 1.f : 2.f);

  ASSERT_TRUE(w.click("Canvas/PauseButton"));

  EXPECT_TRUE(w.active("Canvas/Pause_Pannel"));
  EXPECT_FALSE(w.active("Canvas/VehicleMinimap"));
  EXPECT_FALSE(w.active("Canvas/Banner"));
  EXPECT_FALSE(w.manager().TimeCount);
  // A rescue level runs on behind the panel; a stunt level stops, its car frozen.
  EXPECT_FLOAT_EQ(w.world.time_scale(), stunt ? 0.f : scale);
  if (stunt) {
    EXPECT_TRUE(w.stunt_car().is_kinematic);
  }
  EXPECT_EQ(w.events_since_start(), (Events{"Pause_" + c.events}));
  EXPECT_EQ(w.adverts_since_start(), (std::vector<std::string>{"pause interstitial"}));

  ASSERT_TRUE(w.click("Canvas/Pause_Pannel/ResumeButton"));

  EXPECT_FALSE(w.active("Canvas/Pause_Pannel"));
  EXPECT_TRUE(w.active("Canvas/Banner"));
  EXPECT_TRUE(w.manager().TimeCount);
  EXPECT_FLOAT_EQ(w.world.time_scale(), 1.f);
  EXPECT_EQ(w.active("Canvas/VehicleMinimap"), !stunt);
  if (stunt) {
    EXPECT_FALSE(w.stunt_car().is_kinematic);
  }
  EXPECT_EQ(w.events_since_start(), (Events{"Pause_" + c.events, "Resume_" + c.events}));

  // Each showing of the pause panel asks for its advert again.
  ASSERT_TRUE(w.click("Canvas/PauseButton"));
  EXPECT_EQ(w.adverts_since_start(), (std::vector<std::string>{"pause interstitial", "pause interstitial"}));
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

INSTANTIATE_TEST_SUITE_P(, HudPause, kModes, rh_test::CaseName{});

// A stunt level has its own driving controls: resuming one never shows the
// ambulance's, although its hero and flying ambulance are both hidden.
TEST(HudStuntResume, ShowsNoAmbulanceControls) {
  HudWorld w;
  w.choose(3, 6);
  w.start();
  ASSERT_FALSE(w.manager().Player->active_in_hierarchy());
  ASSERT_FALSE(w.active("FlyingAmbulance"));
  w.object("Canvas/VehicleCanvas").set_active(false);
  w.handler().GamePause();
  w.handler().Resume();
  EXPECT_FALSE(w.active("Canvas/VehicleCanvas"));
  EXPECT_TRUE(w.manager().TimeCount);
}

// Resume brings the driving controls back only while the ground ambulance is driven.
struct ResumeCase {
  std::string name;
  bool hero_on_foot;
  bool flying;
  bool driving_controls;
};

class HudResume : public testing::TestWithParam<ResumeCase> {};

TEST_P(HudResume, ShowsTheDrivingControlsOnlyInTheGroundAmbulance) {
  const ResumeCase& c = GetParam();
  HudWorld w;
  w.choose(1, 4);
  w.start();
  w.object("Hero").set_active(c.hero_on_foot);
  w.object("FlyingAmbulance").set_active(c.flying);
  w.object("Canvas/VehicleCanvas").set_active(false);
  w.manager().TimeCount = true;  // in play

  w.handler().GamePause();
  w.handler().Resume();

  EXPECT_EQ(w.active("Canvas/VehicleCanvas"), c.driving_controls);
}

INSTANTIATE_TEST_SUITE_P(, HudResume,
                         testing::Values(ResumeCase{"OnFoot", true, false, false},
                                         ResumeCase{"GroundAmbulance", false, false, true},
                                         ResumeCase{"FlyingAmbulance", false, true, false}),
                         rh_test::CaseName{});

// A level paused before its play began (the cut scene at time scale 2) or
// after it ended goes back to where it was: no timer, no map, no controls.
struct PhaseCase {
  std::string name;
  std::function<void(HudWorld&)> reach;  // from the cut scene to the phase paused in
  float time_scale;                      // when paused, and again after resuming
};

class HudResumePhase : public testing::TestWithParam<PhaseCase> {};

TEST_P(HudResumePhase, ResumeReturnsToThePhaseItWasPausedIn) {
  const PhaseCase& c = GetParam();
  HudWorld w;
  w.choose(1, 4);
  w.start();
  c.reach(w);
  const bool complete = w.active("Canvas/Complete_Pannel");

  ASSERT_TRUE(w.click("Canvas/PauseButton"));
  ASSERT_TRUE(w.click("Canvas/Pause_Pannel/ResumeButton"));

  EXPECT_FALSE(w.active("Canvas/Pause_Pannel"));
  EXPECT_FALSE(w.manager().TimeCount);
  EXPECT_FLOAT_EQ(w.world.time_scale(), c.time_scale);
  EXPECT_FALSE(w.active("Canvas/VehicleMinimap"));
  EXPECT_FALSE(w.active("Canvas/VehicleCanvas"));
  EXPECT_FALSE(w.active("Canvas/PlayerCanvas"));
  EXPECT_EQ(w.active("Canvas/Complete_Pannel"), complete);
  const float timer = w.object("Canvas/Timer").get_component<game::TimerScript>()->timeCount;
  w.game_seconds(2.0);
  EXPECT_FLOAT_EQ(w.object("Canvas/Timer").get_component<game::TimerScript>()->timeCount, timer) << "the timer stays";
}

INSTANTIATE_TEST_SUITE_P(, HudResumePhase,
                         testing::Values(PhaseCase{"CutScene", [](HudWorld&) {}, 2.f},
                                         PhaseCase{"Briefing", [](HudWorld& w) { w.manager().skip(); }, 1.f},
                                         PhaseCase{"Completed",
                                                   [](HudWorld& w) {
                                                     show_play_controls(w);
                                                     w.world.set_time_scale(1.f);
                                                     w.handler().GameCompleted();
                                                   },
                                                   1.f}),
                         rh_test::CaseName{});

// ---------------------------------------------------------------------------
// Leaving the level: restart and home, from each panel's buttons

struct LeaveCase {
  std::string name;
  int mode;
  int level;
  const char* panel_op;  // shows the panel whose button is pressed
  std::string button;
  int scene;  // build index loaded at the end of the frame
  std::string event;
};

class HudLeave : public testing::TestWithParam<LeaveCase> {};

TEST_P(HudLeave, SendsTheEventAndLoadsTheScene) {
  const LeaveCase& c = GetParam();
  HudWorld w;
  w.choose(c.mode, c.level);
  w.start();
  engine::Ref<game::KX_Ui_Handler> before = &w.handler();
  const std::string op = c.panel_op;
  if (op == "GameCompleted") w.handler().GameCompleted();
  else if (op == "GameFail") w.handler().GameFail();
  else w.handler().GamePause();
  const size_t sent = w.services.statistics.sent().size();

  ASSERT_TRUE(w.click(c.button));

  EXPECT_FLOAT_EQ(w.world.time_scale(), 1.f);
  const Events& all = w.services.statistics.sent();
  EXPECT_EQ(Events(all.begin() + static_cast<long>(sent), all.end()), (Events{c.event}));
  w.frames(1);
  EXPECT_EQ(w.world.scene_index(), c.scene);
  EXPECT_FALSE(before) << "the gameplay scene was not replaced";
  EXPECT_EQ(w.read(kLevelKeys[c.mode - 1]), c.level) << "leaving keeps the level";
}

INSTANTIATE_TEST_SUITE_P(
    , HudLeave,
    testing::Values(
        LeaveCase{"RestartAfterFailCity", 1, 6, "GameFail", "Canvas/Fail_Pannel/RestartButton", 4, "Restart_CityModeLevel6"},
        LeaveCase{"RestartWhilePausedJungle", 2, 5, "GamePause", "Canvas/Pause_Pannel/RestartButton", 4,
                  "Restart_JungleModeLevel5"},
        LeaveCase{"RestartAfterCompleteStunt", 3, 7, "GameCompleted", "Canvas/Complete_Pannel/RestartButton", 4,
                  "Restart_StuntModeLevel7"},
        LeaveCase{"HomeAfterCompleteCity", 1, 2, "GameCompleted", "Canvas/Complete_Pannel/HomeButton", 1,
                  "Home_CityModeLevel2"},
        LeaveCase{"HomeAfterFailStunt", 3, 0, "GameFail", "Canvas/Fail_Pannel/HomeButton", 1, "Home_StuntModeLevel0"},
        LeaveCase{"HomeWhilePausedJungle", 2, 9, "GamePause", "Canvas/Pause_Pannel/HomeButton", 1,
                  "Home_JungleModeLevel9"}),
    rh_test::CaseName{});

// ---------------------------------------------------------------------------
// Next level, from the complete panel

struct NextCase {
  std::string name;
  int mode;
  int level;
  int level_after;    // the mode's current level key after Next
  int scene;          // build index loaded: 2 the level selection, 4 the gameplay scene
  std::string event;  // empty: none
};

class HudNext : public testing::TestWithParam<NextCase> {};

TEST_P(HudNext, GoesOnToTheNextLevelOrBackToTheLevelSelection) {
  const NextCase& c = GetParam();
  constexpr int kOtherLevel = 1;
  HudWorld w;
  for (const char* key : kLevelKeys) w.set(key, kOtherLevel);
  w.choose(c.mode, c.level);
  w.start();
  w.handler().GameCompleted();
  w.world.set_time_scale(2.f);
  const size_t sent = w.services.statistics.sent().size();

  ASSERT_TRUE(w.click("Canvas/Complete_Pannel/NextButton"));

  for (int m = 1; m <= 3; ++m)
    EXPECT_EQ(w.read(kLevelKeys[m - 1]), m == c.mode ? c.level_after : kOtherLevel) << kLevelKeys[m - 1];
  EXPECT_FLOAT_EQ(w.world.time_scale(), 1.f);
  const Events& all = w.services.statistics.sent();
  EXPECT_EQ(Events(all.begin() + static_cast<long>(sent), all.end()),
            c.event.empty() ? Events{} : Events{c.event});
  engine::Ref<game::KX_Ui_Handler> before = &w.handler();
  w.frames(1);
  EXPECT_EQ(w.world.scene_index(), c.scene);
  EXPECT_EQ(static_cast<bool>(before), c.event.empty()) << "a scene load only with a mode";
}

INSTANTIATE_TEST_SUITE_P(, HudNext,
                         testing::Values(NextCase{"City3", 1, 3, 4, 4, "Next_CityModeLevel4"},
                                         NextCase{"City8", 1, 8, 9, 4, "Next_CityModeLevel9"},
                                         NextCase{"City9IsTheLast", 1, 9, 9, 2, "Next_CityModeLevel9"},
                                         NextCase{"Jungle0", 2, 0, 1, 4, "Next_JungleModeLevel1"},
                                         NextCase{"Jungle9IsTheLast", 2, 9, 9, 2, "Next_JungleModeLevel9"},
                                         NextCase{"Stunt9", 3, 9, 10, 4, "Next_StuntModeLevel10"},
                                         NextCase{"Stunt13", 3, 13, 14, 4, "Next_StuntModeLevel14"},
                                         NextCase{"Stunt14IsTheLast", 3, 14, 14, 2, "Next_StuntModeLevel14"},
                                         NextCase{"NoModeChosen", 0, 0, 0, 4, ""}),
                         rh_test::CaseName{});

// Without a stunt manager in a stunt level, the panel still opens and the
// game is not left stopped without one; the missing manager is logged.
TEST(HudStuntWithoutManager, PauseStillShowsThePanel) {
  HudWorld w;
  w.choose(3, 4);
  w.start();
  w.world.destroy(game::StuntGameManager::instance->game_object());  // a stunt level without its manager

  w.handler().GamePause();

  EXPECT_TRUE(w.active("Canvas/Pause_Pannel"));
  EXPECT_FLOAT_EQ(w.world.time_scale(), 0.f);
  EXPECT_TRUE(w.events_since_start().empty());
  ASSERT_EQ(w.errors().size(), 1u);
  EXPECT_NE(w.errors().front().find("operation GamePause"), std::string::npos) << w.errors().front();
}

}  // namespace
