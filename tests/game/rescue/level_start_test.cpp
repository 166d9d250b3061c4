// The rescue manager's level start: mode and level from the saved progress,
// the level-start event, time scale, cut scene, music, camera, briefing.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/control/orbit_camera.h"
#include "engine/ui/text_label.h"
#include "game/rescue/kx_game_manager.h"
#include "tests/support/rescue_fixture.h"
#include "tests/support/test_world.h"

namespace {

using rh_test::RescueWorld;

// Runs one level start per row and compares the manager's fields, the statistics service, the log
// and the scene objects with what the row expects. The saved progress, the device state and the
// service are set before start(), since the start acts on them. Mode 1 uses the level as the
// index, mode 2 adds 10 to it, and the rows with mode 0 or 3 keep the scene's own level number.
// One second of game time at the end shows that the event and the theme copies are not repeated.
struct StartCase {
  std::string name;
  int mode;
  int level;        // the mode's current level key
  int scene_level;  // LevelCount written in the scene data
  bool offline;
  bool ready;  // the statistics service has initialised
  int index;   // LevelCount after the start
  std::string event;  // empty: nothing is sent
  float time_scale;
  friend void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }
};

class RescueLevelStart : public testing::TestWithParam<StartCase> {};

// Counts whole-line matches, so a line logged twice gives 2 and a line with extra text gives 0.
// The cast turns the signed result of std::count into the type compared with 1u.
size_t lines_equal(engine::World& world, const std::string& text) {
  const auto& lines = world.log().lines();
  return static_cast<size_t>(std::count(lines.begin(), lines.end(), text));
}

TEST_P(RescueLevelStart, ReadsTheLevelAndSetsTheSceneUp) {
  const StartCase& c = GetParam();
  RescueWorld w;
  // These values go in before choose_level, so the row's own choice of mode and level is the last
  // write.
  w.set("CurrentLevel", 4);
  w.set("CurrentLevel2", 6);
  w.set("LevelLock", 5);
  w.choose_level(c.mode, c.level, 2);
  w.services.device.set_offline(c.offline);
  if (c.ready) w.services.statistics.initialise(true);
  w.start({.level_count = c.scene_level});
  game::KX_GameManager& m = w.manager();

  EXPECT_EQ(m.LevelCount, c.index);
  // An empty event stands for an empty list, not for a list holding one empty string.
  const std::vector<std::string> expected_sent = c.event.empty() ? std::vector<std::string>{} : std::vector{c.event};
  EXPECT_EQ(w.services.statistics.sent(), expected_sent);
  if (c.event.empty()) {
    EXPECT_EQ(w.events_file(), "");
  } else {
    EXPECT_NE(w.events_file().find("\"event\":\"" + c.event + "\""), std::string::npos) << w.events_file();
  }
  // Only index 7 is expected at normal speed. Mode 1 with level 7 gives index 7 and a scale of 1,
  // while mode 2 with level 7 gives index 17 and keeps 2, so the rule goes by the index and not by
  // the level within the mode.
  EXPECT_FLOAT_EQ(w.world.time_scale(), c.time_scale);
  // The 2 is the third argument given to choose_level above.
  EXPECT_EQ(m.VehicleCount, 2);
  EXPECT_EQ(m.soundCounter, c.index);
  EXPECT_FALSE(m.TimeCount);
  EXPECT_EQ(m.WorkingCount, 0);

  // The leading quote here and the leading space in the next text are part of the logged lines.
  // They have to stay, because lines_equal compares the whole line.
  EXPECT_EQ(lines_equal(w.world, "'Level lock5"), 1u);
  // The level is read back from the saved progress instead of being taken as 4, since choose_level
  // may have replaced the value set above.
  EXPECT_EQ(lines_equal(w.world, " current level " + std::to_string(w.read("CurrentLevel"))), 1u);

  // Walks all 20 levels, so an object of another level left active fails as well. With index 13,
  // only cut scene 13 and Track13 may be active; with index 0, cut scene 0 is active and no track
  // is.
  for (int n = 0; n < 20; ++n) {
    EXPECT_EQ(w.record_part(n, "CutScene").active_self(), n == c.index) << "cut scene of level " << n;
    // Level 0's music waits for play to start.
    EXPECT_EQ(w.object("Music/Track" + std::to_string(n)).active_self(), n == c.index && c.index != 0)
        << "music track " << n;
  }
  EXPECT_EQ(w.orbit().player.get(), &w.hero());
  EXPECT_EQ(w.object("Hud/InstructionText").get_component<engine::TextLabel>()->text(),
            "Briefing of level " + std::to_string(c.index));
  for (const char* theme : {"CityTheme", "VillageTheme"}) {
    engine::GameObject* copy = w.world.find(theme);
    ASSERT_NE(copy, nullptr) << theme;
    // A copy has the same name as its prototype, so this flag is what tells the two apart.
    EXPECT_FALSE(copy->is_prototype());
  }
  EXPECT_TRUE(rh_test::near(w.world.find("CityTheme")->position(), {7.f, 0.f, 7.f}));
  EXPECT_TRUE(w.services.device.screen_kept_awake());

  // The start runs once: later frames send nothing more and copy no more themes.
  w.game_seconds(1.0);
  EXPECT_EQ(w.services.statistics.sent(), expected_sent);
  size_t themes = 0;
  // Each match adds 1 to the count. Prototypes are left out, as they would otherwise be counted
  // along with the copy.
  w.world.for_each_object([&](engine::GameObject& o) { themes += o.name() == "CityTheme" && !o.is_prototype(); });
  EXPECT_EQ(themes, 1u);
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

// In mode 2 the event number and the index differ: level 3 gives index 13 but sends
// "Start_JungleModeLevel3". The offline and not-ready rows still expect the full scene setup, only
// without the event.
INSTANTIATE_TEST_SUITE_P(
    , RescueLevelStart,
    testing::Values(
        StartCase{"City0", 1, 0, 0, false, true, 0, "Start_CityModeLevel0", 2.f},
        StartCase{"City3", 1, 3, 0, false, true, 3, "Start_CityModeLevel3", 2.f},
        StartCase{"City7PlaysAtNormalSpeed", 1, 7, 0, false, true, 7, "Start_CityModeLevel7", 1.f},
        StartCase{"City9", 1, 9, 0, false, true, 9, "Start_CityModeLevel9", 2.f},
        StartCase{"Jungle0SendsItsOwnNumber", 2, 0, 0, false, true, 10, "Start_JungleModeLevel0", 2.f},
        StartCase{"Jungle3", 2, 3, 0, false, true, 13, "Start_JungleModeLevel3", 2.f},
        StartCase{"Jungle7IsNotCity7", 2, 7, 0, false, true, 17, "Start_JungleModeLevel7", 2.f},
        StartCase{"Jungle9", 2, 9, 0, false, true, 19, "Start_JungleModeLevel9", 2.f},
        StartCase{"NoModeKeepsTheSceneLevel", 0, 0, 5, false, true, 5, "", 2.f},
        StartCase{"NoModeOnSceneLevel7", 0, 0, 7, false, true, 7, "", 1.f},
        StartCase{"StuntModeKeepsTheSceneLevel", 3, 0, 12, false, true, 12, "", 2.f},
        StartCase{"OfflineCity3SendsNothing", 1, 3, 0, true, true, 3, "", 2.f},
        StartCase{"OfflineJungle0SendsNothing", 2, 0, 0, true, true, 10, "", 2.f},
        StartCase{"NotReadyJungle3SendsNothing", 2, 3, 0, false, false, 13, "", 2.f},
        StartCase{"OfflineAndNotReadyCity7", 1, 7, 0, true, false, 7, "", 1.f}),
    rh_test::CaseName());

}  // namespace
