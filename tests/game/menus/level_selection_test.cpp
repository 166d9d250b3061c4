// The mode and level selection on the shipped scene: the mode panel, the
// level lists with their locks, pulses, chosen markers and highlights, the
// scroll to the current level, the loading overlay and the scenes that
// follow, and the statistics events, played from the saved progress a case
// starts with through the scene's own buttons.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/clip_player.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"
#include "tests/game/menus/level_selection_world.h"
#include "tests/support/test_world.h"

namespace {

using rh_test::Events;
using rh_test::LevelSelectionWorld;
using W = LevelSelectionWorld;

using Prefs = std::vector<std::pair<std::string, int>>;
using Step = std::function<void(W&)>;
using Levels = std::vector<int>;
using ByMode = std::map<int, Levels>;  // mode 1..3 -> levels of its list

constexpr int kLevelCounts[] = {10, 10, 15};  // per mode
constexpr int kOffsets[] = {0, 10, 20};       // level list index of each mode's level 0
constexpr float kRowEnd = -540.f;             // a 10-level row: 1720 wide in a 1180 viewport
constexpr float kNear = -185.f;
constexpr float kStuntRowEnd = -1390.f;  // the 15-level row: 2570 wide
constexpr double kJustBeforeLoad = 2.9;  // game seconds after a choice
constexpr double kJustAfterLoad = 3.1;

// --- steps ----------------------------------------------------------------

// Presses mode button `mode` and runs a frame (the start point of the lists).
Step mode(int mode) {
  return [mode](W& w) {
    EXPECT_TRUE(w.click(W::mode_button_path(mode))) << "mode button " << mode << " did not act";
    w.frames(1);
  };
}
// The level button's bindings, as a tap by name runs them.
Step level(int mode, int n) {
  return [mode, n](W& w) { w.click(W::level_path(mode, n)); };
}
// A finger on the level button: whatever is drawn on top of it takes it.
Step finger(int mode, int n) {
  return [mode, n](W& w) { w.finger_tap(W::level_path(mode, n)); };
}
Step list_back(int mode) {
  return [mode](W& w) {
    EXPECT_TRUE(w.click(W::list_path(mode) + "/BackButton"));
    w.frames(1);
  };
}
Step menu_back() {
  return [](W& w) {
    EXPECT_TRUE(w.click("Canvas/ModePanel/BackButton"));
    w.frames(1);
  };
}
// ModeSelection.OnClick(n) as any binding of the scene would call it.
Step on_click(int n) {
  return [n](W& w) {
    engine::Binding binding{&w.object("Canvas/ModePanel"), "ModeSelection", "OnClick", n};
    EXPECT_TRUE(binding.invoke(w.world));
  };
}
// A finger that goes down on the level button and slides sideways by `dx` screen pixels.
Step drag(int mode, int n, float dx) {
  return [mode, n, dx](W& w) { w.finger_drag(W::level_path(mode, n), dx); };
}
// Mouse wheel notches over the list (negative: towards the player).
Step wheel(int mode, float notches) {
  return [mode, notches](W& w) { EXPECT_TRUE(w.wheel(W::list_path(mode) + "/Viewport", notches)); };
}
Step wait(double game_seconds) {
  return [game_seconds](W& w) { w.game_seconds(game_seconds); };
}
// The City row made wide enough (3000) that a move of 1000 does not reach its end.
Step widen_city_row() {
  return [](W& w) {
    w.object(W::list_path(1) + "/Viewport/Content").get_component<engine::UiRect>()->offset_max.x = 3000;
  };
}

Levels range(int first, int last) {
  Levels out;
  for (int i = first; i <= last; ++i) out.push_back(i);
  return out;
}

// --- the table --------------------------------------------------------------

struct Case {
  std::string name;
  Prefs prefs{};              // written before the scene opens
  std::vector<Step> steps{};  // after its first frame
  bool online = true;

  // What holds at the end.
  Prefs stored{};   // each key's value ("absent" keys read 0)
  Events events{};  // every statistics event since the scene opened, in order
  int scene = 2;    // the scene index
  // In scene 2:
  int shown = 0;                        // the mode whose level list is shown; 0: the mode panel is
  ByMode open{};                        // per list, its levels without a lock (every other keeps the scene's)
  ByMode pulsing{};                     // per list, its levels whose pulse is enabled
  Levels chosen{};                      // level list indices whose chosen marker is shown
  std::optional<Levels> highlighted{};  // level list indices whose highlight is shown
  bool loading = false;                 // the loading overlay is shown
  float shifts[3] = {0, 0, 0};          // each list's content move, reference pixels
  std::string coins = "0";
};
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

const Case kCases[] = {
    // Opening the scene.
    {.name = "FreshInstallOpensOnTheModePanelWithMode1", .stored = {{"Mode", 1}}, .highlighted = Levels{}},
    {.name = "AStoredModeIsKept", .prefs = {{"Mode", 3}}, .stored = {{"Mode", 3}}, .highlighted = Levels{}},
    {.name = "TheBalanceShowsTheCoins",
     .prefs = {{"Coins", 12600}},
     .stored = {{"Mode", 1}},
     .highlighted = Levels{},
     .coins = "12600"},

    // Fresh installation: each mode's list offers level 0 only, pulsing.
    {.name = "FreshCityList",
     .steps = {mode(1)},
     .stored = {{"Mode", 1}},
     .events = {"Selected_Mode1"},
     .shown = 1,
     .open = {{1, Levels{0}}},
     .pulsing = {{1, Levels{0}}},
     .highlighted = Levels{}},
    {.name = "FreshJungleList",
     .steps = {mode(2)},
     .stored = {{"Mode", 2}},
     .events = {"Selected_Mode2"},
     .shown = 2,
     .open = {{2, Levels{0}}},
     .pulsing = {{2, Levels{0}}},
     .highlighted = Levels{}},
    {.name = "FreshStuntList",
     .steps = {mode(3)},
     .stored = {{"Mode", 3}},
     .events = {"Selected_Mode3"},
     .shown = 3,
     .open = {{3, Levels{0}}},
     .pulsing = {{3, Levels{0}}},
     .highlighted = Levels{}},

    // Locks follow the mode's own counter; the current level's button pulses.
    {.name = "CityLock3OpensLevels0To3",
     .prefs = {{"LevelLock", 3}, {"CurrentLevel", 2}, {"LevelLock2", 7}},
     .steps = {mode(1)},
     .stored = {{"Mode", 1}},
     .events = {"Selected_Mode1"},
     .shown = 1,
     .open = {{1, range(0, 3)}},
     .pulsing = {{1, Levels{2}}},
     .highlighted = Levels{}},
    {.name = "JungleUsesLevelLock2",
     .prefs = {{"LevelLock", 5}, {"LevelLock2", 2}, {"CurrentLevel2", 1}},
     .steps = {mode(2)},
     .stored = {{"Mode", 2}},
     .events = {"Selected_Mode2"},
     .shown = 2,
     .open = {{2, range(0, 2)}},
     .pulsing = {{2, Levels{1}}},
     .highlighted = Levels{}},
    {.name = "StuntUsesLevelLock3AllFifteen",
     .prefs = {{"LevelLock3", 14}, {"CurrentLevel3", 14}},
     .steps = {mode(3)},
     .stored = {{"Mode", 3}},
     .events = {"Selected_Mode3"},
     .shown = 3,
     .open = {{3, range(0, 14)}},
     .pulsing = {{3, Levels{14}}},
     .highlighted = Levels{}},

    // Choosing a level.
    {.name = "CityLevel2IsChosen",
     .prefs = {{"LevelLock", 3}},
     .steps = {mode(1), level(1, 2)},
     .stored = {{"Mode", 1}, {"CurrentLevel", 2}},
     .events = {"Selected_Mode1", "Selected_Level2"},
     .shown = 1,
     .open = {{1, range(0, 3)}},
     .pulsing = {{1, Levels{0}}},
     .chosen = {2},
     .highlighted = Levels{2},
     .loading = true},
    {.name = "AFingerChoosesAnOpenLevel",
     .prefs = {{"LevelLock", 3}},
     .steps = {mode(1), finger(1, 2)},
     .stored = {{"Mode", 1}, {"CurrentLevel", 2}},
     .events = {"Selected_Mode1", "Selected_Level2"},
     .shown = 1,
     .open = {{1, range(0, 3)}},
     .pulsing = {{1, Levels{0}}},
     .chosen = {2},
     .highlighted = Levels{2},
     .loading = true},
    {.name = "AFingerOnALockedLevelDoesNothing",
     .prefs = {{"LevelLock", 3}, {"CurrentLevel", 1}},
     .steps = {mode(1), finger(1, 4), wait(kJustAfterLoad)},
     .stored = {{"Mode", 1}, {"CurrentLevel", 1}},
     .events = {"Selected_Mode1"},
     .shown = 1,
     .open = {{1, range(0, 3)}},
     .pulsing = {{1, Levels{1}}},
     .highlighted = Levels{}},
    // Its binding run by other means still chooses nothing (its highlight is not checked).
    {.name = "ALockedLevelIsNotChosenByItsBinding",
     .prefs = {{"LevelLock", 3}, {"CurrentLevel", 1}},
     .steps = {mode(1), level(1, 4), wait(kJustAfterLoad)},
     .stored = {{"Mode", 1}, {"CurrentLevel", 1}},
     .events = {"Selected_Mode1"},
     .shown = 1,
     .open = {{1, range(0, 3)}},
     .pulsing = {{1, Levels{1}}}},
    {.name = "JungleLevel5IsListIndex15",
     .prefs = {{"LevelLock2", 6}},
     .steps = {mode(2), level(2, 5)},
     .stored = {{"Mode", 2}, {"CurrentLevel2", 5}, {"CurrentLevel", 0}},
     .events = {"Selected_Mode2", "Selected_Level15"},
     .shown = 2,
     .open = {{2, range(0, 6)}},
     .pulsing = {{2, Levels{0}}},
     .chosen = {15},
     .highlighted = Levels{15},
     .loading = true},
    {.name = "StuntLevel5IsListIndex25",
     .prefs = {{"LevelLock3", 7}},
     .steps = {mode(3), level(3, 5)},
     .stored = {{"Mode", 3}, {"CurrentLevel3", 5}},
     .events = {"Selected_Mode3", "Selected_Level25"},
     .shown = 3,
     .open = {{3, range(0, 7)}},
     .pulsing = {{3, Levels{0}}},
     .chosen = {25},
     .highlighted = Levels{25},
     .loading = true},
    {.name = "StuntLevel12HasNoHighlight",
     .prefs = {{"LevelLock3", 14}, {"CurrentLevel3", 3}},
     .steps = {mode(3), level(3, 12)},
     .stored = {{"Mode", 3}, {"CurrentLevel3", 12}},
     .events = {"Selected_Mode3", "Selected_Level32"},
     .shown = 3,
     .open = {{3, range(0, 14)}},
     .pulsing = {{3, Levels{3}}},
     .chosen = {32},
     .highlighted = Levels{},
     .loading = true},
    {.name = "OfflineAChoiceIsStoredAndNothingSent",
     .prefs = {{"LevelLock2", 3}},
     .steps = {mode(2), level(2, 3)},
     .online = false,
     .stored = {{"Mode", 2}, {"CurrentLevel2", 3}},
     .shown = 2,
     .open = {{2, range(0, 3)}},
     .pulsing = {{2, Levels{0}}},
     .chosen = {13},
     .highlighted = Levels{13},
     .loading = true},

    // Highlights: ten per mode; a press shows its own and hides the mode's others.
    {.name = "TheHighlightMovesWithinTheMode",
     .prefs = {{"LevelLock", 9}},
     .steps = {mode(1), level(1, 1), level(1, 7)},
     .stored = {{"Mode", 1}, {"CurrentLevel", 7}},
     .events = {"Selected_Mode1", "Selected_Level1", "Selected_Level7"},
     .shown = 1,
     .open = {{1, range(0, 9)}},
     .pulsing = {{1, Levels{0}}},
     .chosen = {7},
     .highlighted = Levels{7},
     .loading = true},
    {.name = "MarkersClearAcrossModesHighlightsDoNot",
     .prefs = {{"LevelLock", 9}, {"LevelLock2", 9}},
     .steps = {mode(1), level(1, 3), list_back(1), mode(2), level(2, 4)},
     .stored = {{"Mode", 2}, {"CurrentLevel", 3}, {"CurrentLevel2", 4}},
     .events = {"Selected_Mode1", "Selected_Level3", "LevelSelection_Back", "Selected_Mode2", "Selected_Level14"},
     .shown = 2,
     .open = {{1, range(0, 9)}, {2, range(0, 9)}},
     .pulsing = {{1, Levels{0}}, {2, Levels{0}}},
     .chosen = {14},
     .highlighted = Levels{3, 14},
     .loading = true},

    // The vehicle selection follows a choice 3 s later; stunt levels too.
    {.name = "StuntChoiceStillHereJustBefore3s",
     .prefs = {{"LevelLock3", 7}},
     .steps = {mode(3), level(3, 5), wait(kJustBeforeLoad)},
     .stored = {{"Mode", 3}, {"CurrentLevel3", 5}},
     .events = {"Selected_Mode3", "Selected_Level25"},
     .shown = 3,
     .open = {{3, range(0, 7)}},
     .pulsing = {{3, Levels{0}}},
     .chosen = {25},
     .highlighted = Levels{25},
     .loading = true},
    {.name = "StuntChoiceLoadsTheVehicleScene",
     .prefs = {{"LevelLock3", 7}},
     .steps = {mode(3), level(3, 5), wait(kJustAfterLoad)},
     .stored = {{"Mode", 3}, {"CurrentLevel3", 5}},
     .events = {"Selected_Mode3", "Selected_Level25"},
     .scene = 3},
    {.name = "CityChoiceLoadsTheVehicleScene",
     .prefs = {{"LevelLock", 2}},
     .steps = {mode(1), finger(1, 1), wait(kJustAfterLoad)},
     .stored = {{"Mode", 1}, {"CurrentLevel", 1}},
     .events = {"Selected_Mode1", "Selected_Level1"},
     .scene = 3},

    // The scroll to the current level: City by CurrentLevel, any other mode Jungle by CurrentLevel2.
    {.name = "ScrollCity3Stays",
     .prefs = {{"LevelLock", 9}, {"CurrentLevel", 3}, {"CurrentLevel2", 8}},
     .steps = {mode(1)},
     .stored = {{"Mode", 1}},
     .events = {"Selected_Mode1"},
     .shown = 1,
     .open = {{1, range(0, 9)}},
     .pulsing = {{1, Levels{3}}},
     .highlighted = Levels{}},
    {.name = "ScrollCity4Near",
     .prefs = {{"LevelLock", 9}, {"CurrentLevel", 4}},
     .steps = {mode(1)},
     .stored = {{"Mode", 1}},
     .events = {"Selected_Mode1"},
     .shown = 1,
     .open = {{1, range(0, 9)}},
     .pulsing = {{1, Levels{4}}},
     .highlighted = Levels{},
     .shifts = {kNear, 0, 0}},
    {.name = "ScrollCity7Near",
     .prefs = {{"LevelLock", 9}, {"CurrentLevel", 7}},
     .steps = {mode(1)},
     .stored = {{"Mode", 1}},
     .events = {"Selected_Mode1"},
     .shown = 1,
     .open = {{1, range(0, 9)}},
     .pulsing = {{1, Levels{7}}},
     .highlighted = Levels{},
     .shifts = {kNear, 0, 0}},
    // A move of 1000 stops at the end of the 10-level row.
    {.name = "ScrollCity8ToTheEnd",
     .prefs = {{"LevelLock", 9}, {"CurrentLevel", 8}},
     .steps = {mode(1)},
     .stored = {{"Mode", 1}},
     .events = {"Selected_Mode1"},
     .shown = 1,
     .open = {{1, range(0, 9)}},
     .pulsing = {{1, Levels{8}}},
     .highlighted = Levels{},
     .shifts = {kRowEnd, 0, 0}},
    {.name = "ScrollCity9ToTheEnd",
     .prefs = {{"LevelLock", 9}, {"CurrentLevel", 9}},
     .steps = {mode(1)},
     .stored = {{"Mode", 1}},
     .events = {"Selected_Mode1"},
     .shown = 1,
     .open = {{1, range(0, 9)}},
     .pulsing = {{1, Levels{9}}},
     .highlighted = Levels{},
     .shifts = {kRowEnd, 0, 0}},
    {.name = "ScrollCity8By1000OnAWiderRow",
     .prefs = {{"LevelLock", 9}, {"CurrentLevel", 8}},
     .steps = {widen_city_row(), mode(1)},
     .stored = {{"Mode", 1}},
     .events = {"Selected_Mode1"},
     .shown = 1,
     .open = {{1, range(0, 9)}},
     .pulsing = {{1, Levels{8}}},
     .highlighted = Levels{},
     .shifts = {-1000, 0, 0}},
    {.name = "ScrollJungle5ByCurrentLevel2",
     .prefs = {{"LevelLock2", 9}, {"CurrentLevel2", 5}, {"CurrentLevel", 8}},
     .steps = {mode(2)},
     .stored = {{"Mode", 2}},
     .events = {"Selected_Mode2"},
     .shown = 2,
     .open = {{2, range(0, 9)}},
     .pulsing = {{2, Levels{5}}},
     .highlighted = Levels{},
     .shifts = {0, kNear, 0}},
    {.name = "ScrollJungle9ToTheEnd",
     .prefs = {{"LevelLock2", 9}, {"CurrentLevel2", 9}},
     .steps = {mode(2)},
     .stored = {{"Mode", 2}},
     .events = {"Selected_Mode2"},
     .shown = 2,
     .open = {{2, range(0, 9)}},
     .pulsing = {{2, Levels{9}}},
     .highlighted = Levels{},
     .shifts = {0, kRowEnd, 0}},
    {.name = "ScrollStuntModeMovesTheJungleRow",
     .prefs = {{"CurrentLevel2", 8}, {"CurrentLevel3", 9}, {"LevelLock3", 9}},
     .steps = {mode(3)},
     .stored = {{"Mode", 3}},
     .events = {"Selected_Mode3"},
     .shown = 3,
     .open = {{3, range(0, 9)}},
     .pulsing = {{3, Levels{9}}},
     .highlighted = Levels{},
     .shifts = {0, kRowEnd, 0}},
    {.name = "ScrollHappensOnceOnly",
     .prefs = {{"LevelLock", 9}, {"CurrentLevel", 5}},
     .steps = {mode(1), list_back(1), mode(1)},
     .stored = {{"Mode", 1}},
     .events = {"Selected_Mode1", "LevelSelection_Back", "Selected_Mode1"},
     .shown = 1,
     .open = {{1, range(0, 9)}},
     .pulsing = {{1, Levels{5}}},
     .highlighted = Levels{},
     .shifts = {kNear, 0, 0}},

    // The rows scroll under a finger and the mouse wheel; a drag that starts on a level chooses nothing.
    {.name = "ADragScrollsTheRow",
     .prefs = {{"LevelLock3", 14}},
     .steps = {mode(3), drag(3, 3, -400)},
     .stored = {{"Mode", 3}, {"CurrentLevel3", 0}},
     .events = {"Selected_Mode3"},
     .shown = 3,
     .open = {{3, range(0, 14)}},
     .pulsing = {{3, Levels{0}}},
     .highlighted = Levels{},
     .shifts = {0, 0, -400}},
    {.name = "ADragStopsAtTheRowsEnd",
     .prefs = {{"LevelLock3", 2}},
     .steps = {mode(3), drag(3, 5, -700), drag(3, 9, -700), drag(3, 12, -700)},
     .stored = {{"Mode", 3}},
     .events = {"Selected_Mode3"},
     .shown = 3,
     .open = {{3, range(0, 2)}},
     .pulsing = {{3, Levels{0}}},
     .highlighted = Levels{},
     .shifts = {0, 0, kStuntRowEnd}},
    {.name = "TheWheelScrollsTheRow",
     .steps = {mode(1), wheel(1, -2)},
     .stored = {{"Mode", 1}},
     .events = {"Selected_Mode1"},
     .shown = 1,
     .open = {{1, Levels{0}}},
     .pulsing = {{1, Levels{0}}},
     .highlighted = Levels{},
     .shifts = {-170, 0, 0}},

    // The mode panel takes one press each time it is shown.
    {.name = "ASecondModePressIsIgnored",
     .steps = {mode(1), on_click(2)},
     .stored = {{"Mode", 1}},
     .events = {"Selected_Mode1"},
     .shown = 1,
     .open = {{1, Levels{0}}},
     .pulsing = {{1, Levels{0}}},
     .highlighted = Levels{}},
    {.name = "ListBackShowsTheModePanel",
     .steps = {mode(1), list_back(1)},
     .stored = {{"Mode", 1}},
     .events = {"Selected_Mode1", "LevelSelection_Back"},
     .open = {{1, Levels{0}}},
     .pulsing = {{1, Levels{0}}},
     .highlighted = Levels{}},
    {.name = "AfterListBackAnotherModeIsTaken",
     .steps = {mode(1), list_back(1), mode(2)},
     .stored = {{"Mode", 2}},
     .events = {"Selected_Mode1", "LevelSelection_Back", "Selected_Mode2"},
     .shown = 2,
     .open = {{1, Levels{0}}, {2, Levels{0}}},
     .pulsing = {{1, Levels{0}}, {2, Levels{0}}},
     .highlighted = Levels{}},
    {.name = "ModePanelBackGoesToTheMainMenu",
     .steps = {menu_back()},
     .stored = {{"Mode", 1}},
     .events = {"ModeSelection_Back", "MainMenu_Started"},  // the menu opens and says so
     .scene = 1},
};

class LevelSelection : public testing::TestWithParam<Case> {};

const Levels& levels_of(const ByMode& by_mode, int mode) {
  static const Levels kNone;
  const auto found = by_mode.find(mode);
  return found == by_mode.end() ? kNone : found->second;
}

bool contains(const Levels& levels, int n) {
  for (int l : levels)
    if (l == n) return true;
  return false;
}

TEST_P(LevelSelection, PlaysFromTheSavedProgress) {
  const Case& c = GetParam();
  W w(c.online);
  for (const auto& [key, value] : c.prefs) w.set(key, value);
  w.open();
  for (const Step& step : c.steps) step(w);
  w.frames(1);  // a requested scene load happens at the end of a frame

  for (const auto& [key, value] : c.stored) EXPECT_EQ(w.read(key), value) << key;
  EXPECT_EQ(w.events(), c.events);
  EXPECT_EQ(w.world.scene_index(), c.scene);
  EXPECT_EQ(w.errors(), std::vector<std::string>{});
  EXPECT_EQ(w.world.time_scale(), 1.f);
  EXPECT_FALSE(engine::AudioSource::global_pause());
  if (c.scene != 2) return;

  EXPECT_EQ(w.active("Canvas/ModePanel"), c.shown == 0);
  EXPECT_EQ(w.active("Canvas/LevelLists"), c.shown != 0);
  for (int mode = 1; mode <= 3; ++mode) EXPECT_EQ(w.active(W::list_path(mode)), mode == c.shown) << "list " << mode;
  EXPECT_EQ(w.active("Canvas/Loading"), c.loading);
  EXPECT_EQ(w.object("Canvas/CoinsBar/CoinsText").get_component<engine::TextLabel>()->text(), c.coins);
  for (int mode = 1; mode <= 3; ++mode) EXPECT_NEAR(w.list_shift(mode), c.shifts[mode - 1], 0.01f) << "list " << mode;
  // The modes are never locked.
  for (int mode = 1; mode <= 3; ++mode) EXPECT_FALSE(w.object(W::mode_button_path(mode) + "/Lock").active_self());

  for (int mode = 1; mode <= 3; ++mode) {
    for (int n = 0; n < kLevelCounts[mode - 1]; ++n) {
      const std::string path = W::level_path(mode, n);
      const int index = kOffsets[mode - 1] + n;
      SCOPED_TRACE(path);
      EXPECT_EQ(w.object(path + "/Lock").active_self(), !contains(levels_of(c.open, mode), n));
      EXPECT_EQ(w.object(path).get_component<engine::ClipPlayer>()->enabled(), contains(levels_of(c.pulsing, mode), n));
      EXPECT_EQ(w.object(path + "/Chosen").active_self(), contains(c.chosen, index));
      if (c.highlighted) {
        EXPECT_EQ(w.object(path + "/Highlight").active_self(), contains(*c.highlighted, index));
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, LevelSelection, testing::ValuesIn(kCases), rh_test::CaseName{});

// "ModeLock" (nothing writes it) counts the modes shown unlocked from mode 1;
// MissionsUnlocked takes their locks off and sets the last of them pulsing.
struct ModeLockCase {
  std::string name;
  int mode_lock;
  bool locked[3];  // each mode's lock overlay afterwards (all shown before)
  int pulsing;     // the mode whose pulse is enabled; 0: none
};
void PrintTo(const ModeLockCase& c, std::ostream* out) { *out << c.name; }

class ModesUnlocked : public testing::TestWithParam<ModeLockCase> {};

TEST_P(ModesUnlocked, FollowModeLock) {
  const ModeLockCase& c = GetParam();
  W w;
  w.set("ModeLock", c.mode_lock);
  w.open();
  for (int mode = 1; mode <= 3; ++mode) w.object(W::mode_button_path(mode) + "/Lock").set_active(true);
  engine::Binding binding{&w.object("Canvas/ModePanel"), "ModeSelection", "MissionsUnlocked", {}};
  EXPECT_TRUE(binding.invoke(w.world));
  for (int mode = 1; mode <= 3; ++mode) {
    EXPECT_EQ(w.object(W::mode_button_path(mode) + "/Lock").active_self(), c.locked[mode - 1]) << "mode " << mode;
    EXPECT_EQ(w.object(W::mode_button_path(mode)).get_component<engine::ClipPlayer>()->enabled(), mode == c.pulsing)
        << "mode " << mode;
  }
  EXPECT_EQ(w.errors(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Cases, ModesUnlocked,
                         testing::Values(ModeLockCase{"AbsentDoesNothing", 0, {true, true, true}, 0},
                                         ModeLockCase{"NegativeDoesNothing", -1, {true, true, true}, 0},
                                         ModeLockCase{"OneMode", 1, {false, true, true}, 1},
                                         ModeLockCase{"TwoModes", 2, {false, false, true}, 2},
                                         ModeLockCase{"AllThree", 3, {false, false, false}, 3},
                                         ModeLockCase{"MoreThanThereAre", 7, {false, false, false}, 3}),
                         rh_test::CaseName{});

}  // namespace
