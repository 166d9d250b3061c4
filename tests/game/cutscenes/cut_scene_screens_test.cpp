// The cut scenes where a player meets them, through the shipped content: the
// viewer screen stepping through its five incidents, the reel behind the
// main menu, and the incident scenes' edge cases in the gameplay scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "game/cutscenes/cut_scene_reel.h"
#include "game/cutscenes/shooting_scenes.h"
#include "game/rescue/kx_game_manager.h"
#include "tests/game/cutscenes/scene_watch.h"
#include "tests/game/hud/hud_world.h"
#include "tests/support/test_world.h"

namespace rh_test {
namespace {

constexpr const char* kViewerScene = "CutScenes";
const std::vector<std::string> kIncidents = {"Incidents/CarCrash", "Incidents/HeartAttack", "Incidents/SparksAndFire",
                                             "Incidents/LostTyre", "Incidents/RunawayCars"};

void open_viewer(HudWorld& w) {
  const int index = w.world.scene_source()->index_of(kViewerScene);
  ASSERT_GE(index, 0) << "no scene " << kViewerScene;
  ASSERT_TRUE(w.world.load_scene_now(index));
  w.frames(1);
}

std::string shown_incident(HudWorld& w) {
  std::string shown;
  for (const std::string& path : kIncidents)
    if (w.active(path)) shown += (shown.empty() ? "" : " + ") + path;
  return shown;
}

struct ViewerCase {
  std::string name;
  int position;        // "CutScenes" when the viewer opens
  std::string button;  // pressed
  int after;           // "CutScenes" then
  bool reloads;
  friend void PrintTo(const ViewerCase& c, std::ostream* os) { *os << c.name; }
};

class CutSceneViewer : public testing::TestWithParam<ViewerCase> {};

TEST_P(CutSceneViewer, StepsThroughItsFiveIncidents) {
  const ViewerCase& c = GetParam();
  HudWorld w;
  w.set("CutScenes", c.position);
  open_viewer(w);
  EXPECT_EQ(shown_incident(w), kIncidents[static_cast<size_t>(c.position)]);
  EXPECT_FLOAT_EQ(w.world.time_scale(), 2.f);
  engine::Ref<engine::GameObject> viewer(&w.object("Viewer"));

  ASSERT_TRUE(w.click("Canvas/" + c.button));
  w.frames(2);
  EXPECT_EQ(w.read("CutScenes"), c.after);
  EXPECT_EQ(!viewer, c.reloads) << "the screen was loaded again";
  EXPECT_EQ(shown_incident(w), kIncidents[static_cast<size_t>(c.after)]);
  EXPECT_EQ(w.errors(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Buttons, CutSceneViewer,
                         testing::Values(ViewerCase{"PreviousAtTheFirstStays", 0, "PreviousButton", 0, false},
                                         ViewerCase{"NextAtTheLastStays", 4, "NextButton", 4, false},
                                         ViewerCase{"NextFromTheFirst", 0, "NextButton", 1, true},
                                         ViewerCase{"NextToTheLast", 3, "NextButton", 4, true},
                                         ViewerCase{"PreviousToTheFirst", 1, "PreviousButton", 0, true},
                                         ViewerCase{"PreviousFromTheLast", 4, "PreviousButton", 3, true}),
                         CaseName());

// An incident plays in the viewer as in its level, without the call (there
// is no rescue to hand over to), and the menu button goes back at time scale 1.
TEST(CutSceneViewer, PlaysAnIncidentToItsEndAndGoesBackToTheMenu) {
  HudWorld w;
  w.set("CutScenes", 2);
  open_viewer(w);
  const double start = w.world.time().game_time;
  while (w.world.time().game_time - start < 75.0) w.frames(1);
  EXPECT_TRUE(w.active("Incidents/SparksAndFire/CutScene/DoctorMan"));
  EXPECT_FALSE(w.active("Incidents/SparksAndFire/CutScene/CallCanvas/CallPanel/CallButton"));
  EXPECT_EQ(w.errors(), std::vector<std::string>{});

  ASSERT_TRUE(w.click("Canvas/BackButton"));
  w.frames(2);
  EXPECT_EQ(w.world.scene_name(), "KX_MainMenu");
  EXPECT_FLOAT_EQ(w.world.time_scale(), 1.f);
}

// The main menu's reel: its stored scenes in turn, round and round.
TEST(CutSceneReel, PlaysBehindTheMainMenu) {
  HudWorld w;
  w.set("GM_FPS_D", 1);
  ASSERT_TRUE(w.world.load_scene_now(w.world.scene_source()->index_of("KX_MainMenu")));
  auto* reel = w.world.find_object_of_type<game::CutScenesHandler>();
  ASSERT_NE(reel, nullptr);
  std::vector<std::string> played;
  for (int frame = 0; frame < 60 * 26; ++frame) {
    const std::string now = reel->currentScene ? reel->currentScene->name() : "";
    if (played.empty() || played.back() != now) played.push_back(now);
    w.frames(1);
  }
  EXPECT_EQ(played, (std::vector<std::string>{"ReelAmbulance", "ReelFire", "ReelRescue", "ReelAmbulance"}));
  EXPECT_EQ(w.errors(), std::vector<std::string>{});
}

// ---------------------------------------------------------------------------
// Incident edge cases in the gameplay scene

// The missile attack's ShootMisile does nothing while its scene is not active
// (here City 0 plays; City 9's scene is off).
TEST(CityCutScenes, ShootMisileOnAnInactiveSceneDoesNothing) {
  SceneWatch s(0);
  auto& scene = *s.w.object("Levels/Level09/CutScene").get_component<game::BombAttackScene>();
  ASSERT_FALSE(scene.game_object().active_in_hierarchy());
  scene.ShootMisile();
  s.run_until(12.0);
  int missiles = 0;
  for (engine::GameObject* root : s.w.world.roots()) missiles += root->name() == "Missile";
  EXPECT_EQ(missiles, 0);
  EXPECT_FALSE(scene.g);
}

// The car crash's OnDrivers still cuts to camera 3 when Drivers[0] is gone.
TEST(CityCutScenes, OnDriversSwitchesTheCameraWithTheDriverDestroyed) {
  SceneWatch s(0);
  s.run_until(10.0);
  s.w.world.destroy(s.w.object(s.root + "/Driver"));
  s.run_until(13.2);
  ASSERT_TRUE(s.time_of("cam=Cam3")) << s.story();
  EXPECT_NEAR(*s.time_of("cam=Cam3"), 13.0, 0.05);
  EXPECT_EQ(s.w.errors(), std::vector<std::string>{});
}

// The crash itself is the scene data's: the red car meets the crash trigger
// (Hitcar) as it strikes the blue car, which shows its driver trapped.
TEST(CityCutScenes, TheCrashTriggerShowsTheTrappedDriver) {
  SceneWatch s(0);
  s.on("trapped", "BlueCar/DriverHurt");
  s.run_until(20.0);
  ASSERT_TRUE(s.time_of("trapped=on")) << s.story();
  EXPECT_NEAR(*s.time_of("trapped=on"), 16.0, 0.5) << "as the cars meet";
  const auto& lines = s.w.world.log().lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "hit In"), 1);
  EXPECT_EQ(s.w.object(s.root + "/RedCar").get_component<engine::Animator>()->get_integer("Count"), 2);
  EXPECT_EQ(s.w.errors(), std::vector<std::string>{});
}

// CutScene6 hides the skip button as it starts; the briefing follows 3 game
// seconds later, 1.5 s of real time.
TEST(CityCutScenes, CutScene6HidesSkipAndBriefsAfterThreeGameSeconds) {
  SceneWatch s(5);
  EXPECT_FALSE(s.w.active("Canvas/skipbutton"));
  s.on_object("panel", "Canvas/InstructionPannel");
  s.run_until(4.0);
  ASSERT_EQ(s.events().size(), 1u) << s.story();
  EXPECT_EQ(s.events()[0].what, "panel=on");
  EXPECT_NEAR(s.events()[0].game_s, 3.0, 0.05);
  EXPECT_NEAR(s.events()[0].real_s, 1.5, 0.025);
}

}  // namespace
}  // namespace rh_test
