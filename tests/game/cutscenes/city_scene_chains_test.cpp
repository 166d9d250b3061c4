// The City levels' cut scenes played from the shipped gameplay scene, each
// against the table of its chain: when the picture cuts to each camera,
// when each effect, character and the call button comes on or goes, when
// the phone rings and when the briefing comes up, in game seconds from the
// scene's start (and in real seconds at its time scale). A step the scene
// data sets off (an animation or a waypoint event) is an anchor: the steps
// it leads to are timed from it. Then the same scenes are left part-way
// with the skip button: nothing of them may happen any more.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/nav/waypoint_mover.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "game/cutscenes/camera_moves.h"
#include "game/cutscenes/shooting_scenes.h"
#include "game/rescue/kx_game_manager.h"
#include "tests/game/cutscenes/scene_watch.h"
#include "tests/support/test_world.h"

namespace rh_test {
namespace {

using Watcher = std::function<void(SceneWatch&)>;

// One step of a table: `what` happens `at` game seconds after the scene
// started, or after the first `after` event when one is named.
struct Step {
  std::string what;
  double at;
  std::string after;
  Step(std::string w, double t, std::string a = "") : what(std::move(w)), at(t), after(std::move(a)) {}
};

struct ChainCase {
  std::string name;
  int level;
  float time_scale;  // of the whole cut scene
  double run_s;      // game seconds watched
  std::vector<Step> steps;  // every event the watch sees, in any order
  std::vector<std::string> never;
  friend void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }
};

constexpr double kLate = 0.05;       // a delayed call runs in the first frame past its time (1/30 game s at scale 2)
constexpr double kAnchorSlop = 0.05;  // an anchor is seen at frame granularity too
constexpr double kShotLate = 0.085;   // a shot goes in the physics step after the call that allows it

int count_roots(engine::World& world, const std::string& name) {
  int n = 0;
  for (engine::GameObject* root : world.roots()) n += root->name() == name;
  return n;
}

std::string flag(bool on) { return on ? "on" : "off"; }

void call_panel(SceneWatch& s) {
  s.on("call", "CallCanvas/CallPanel/CallButton");
  engine::Ref<engine::AudioSource> phone(
      s.w.object(s.root + "/CallCanvas/CallRingSound").get_component<engine::AudioSource>());
  s.probe("ring", [phone] { return flag(phone && phone->is_playing()); });
}

void briefing(SceneWatch& s) { s.on_object("panel", "Canvas/InstructionPannel"); }

// What each scene is watched for: the objects of its table.
const std::map<int, Watcher>& watchers() {
  static const std::map<int, Watcher> all = {
      {0,
       [](SceneWatch& s) {  // CutScene4: the car crash
         s.on("driver", "Driver");
         s.on("policeCar", "PoliceCar");
         s.on("policeMan", "PoliceMan");
         s.on("doctor", "DoctorMan");
         engine::Ref<engine::AudioSource> crash(
             s.w.object(s.root + "/CrashSound").get_component<engine::AudioSource>());
         s.probe("crash", [crash] { return flag(crash->is_playing()); });
         engine::Ref<engine::WaypointMover> police(&engine::require_component<engine::WaypointMover>(
             engine::Ref<engine::GameObject>(&s.w.object(s.root + "/PoliceCar"))));
         s.probe("policeCarMoving", [police] { return flag(police->is_moving() || police->current_waypoint() > 0); });
         call_panel(s);
       }},
      {1,
       [](SceneWatch& s) {  // CutScene5: the heart attack
         s.on("fallen", "Fallen");
         s.on("walker", "Walker");
         s.on("doctor", "DoctorMan");
         for (const char* who : {"Fallen", "Friend1", "Friend2"}) {
           engine::Ref<engine::Animator> a(s.w.object(s.root + "/" + who).get_component<engine::Animator>());
           s.probe(std::string(who) + ".HeartAttack", [a] { return flag(a->get_bool("HeartAttack")); });
           s.probe(std::string(who) + ".Checking", [a] { return std::to_string(a->get_integer("Checking")); });
         }
         call_panel(s);
       }},
      {2,
       [](SceneWatch& s) {  // CutScene1: sparks, a blast and a fire
         s.on("sparks", "Sparks");
         s.on("blast", "Blast");
         s.on("fire", "Fires");
         s.on("policeCars", "PoliceCars");
         s.on("police", "Police");
         s.on("doctor", "DoctorMan");
         s.on("fade", "CallCanvas/FadeIn");
         call_panel(s);
       }},
      {3,
       [](SceneWatch& s) {  // CutScene3: the lost tyre
         engine::Ref<engine::GameObject> tyre(&s.w.object(s.root + "/Car/Tyre"));
         engine::Ref<engine::GameObject> driver(&s.w.object(s.root + "/Car/Driver"));
         s.probe("tyre", [tyre] { return std::string(tyre->parent() ? "on car" : "loose"); });
         s.probe("tyreOut", [tyre] { return flag(tyre->get_component<engine::Animator>()->get_bool("TyreOut")); });
         s.probe("driver", [driver] { return flag(driver->active_self()); });
         s.probe("driverOut", [driver] { return std::string(driver->parent() ? "in car" : "out"); });
         s.on("dust", "Dust");
         s.on("helpers", "Helpers");
         s.on("policeMan", "PoliceMan");
         s.on("doctor", "DoctorMan");
         call_panel(s);
       }},
      {4,
       [](SceneWatch& s) {  // CutScene2: the runaway cars
         s.on("fade", "CallCanvas/FadeIn");
         s.on("waiting", "Waiting");
         for (const char* car : {"Racer0", "Racer1"}) {
           engine::Ref<engine::WaypointMover> m(&engine::require_component<engine::WaypointMover>(
               engine::Ref<engine::GameObject>(&s.w.object(s.root + "/" + car))));
           s.probe(car, [m] { return std::string(m->start_on_activation ? "started" : "waiting"); });
         }
         s.on("runner1", "Runner1");
         s.on("runner2", "Runner2");
         s.on("policeMan", "PoliceMan");
         s.on("doctor", "DoctorMan");
         call_panel(s);
       }},
      {5, [](SceneWatch& s) { briefing(s); }},  // CutScene6
      {6,
       [](SceneWatch& s) {  // Shooting
         engine::Ref<engine::Animator> gunman(s.w.object(s.root + "/Gunman").get_component<engine::Animator>());
         s.probe("Shoot", [gunman] { return flag(gunman->get_bool("Shoot")); });
         engine::World* world = &s.w.world;
         s.probe("bullets", [world] { return std::to_string(count_roots(*world, "Bullet")); });
         s.on("gunman", "Gunman");
         s.on("policeCar", "PoliceCar");
         engine::Ref<engine::WaypointMover> getaway(&engine::require_component<engine::WaypointMover>(
             engine::Ref<engine::GameObject>(&s.w.object(s.root + "/GetawayCar"))));
         s.probe("getaway", [getaway] { return flag(getaway->enabled()); });
         s.on("effectCam", "EffectCam");
         s.on("policeMan", "PoliceMan");
         s.on("doctor", "DoctorMan");
         call_panel(s);
       }},
      {7,
       [](SceneWatch& s) {  // TowerShockScene
         s.on("sparks0", "Sparks0");
         s.on("sparks1", "Sparks1");
         engine::Ref<engine::GameObject> worker(&s.w.object(s.root + "/Worker"));
         s.probe("Fall", [worker] { return flag(worker->get_component<engine::Animator>()->get_bool("Fall")); });
         s.probe("body", [worker] { return flag(worker->get_component<engine::Rigidbody>() != nullptr); });
         s.probe("upside", [worker] { return std::string(worker->up().y < 0.f ? "down" : "up"); });
         s.on("worker", "Worker");
         s.on("fallen", "Fallen");
         briefing(s);
       }},
      {8, [](SceneWatch& s) { briefing(s); }},  // CutScene11
      {9,
       [](SceneWatch& s) {  // BombAttackScene
         engine::World* world = &s.w.world;
         s.probe("missiles", [world] { return std::to_string(count_roots(*world, "Missile")); });
         s.probe("explosions", [world] { return std::to_string(count_roots(*world, "Explosion")); });
         engine::Ref<engine::GameObject> bomb_cam(&s.w.object(s.root + "/Jet/BombCam"));
         s.probe("count", [bomb_cam] { return std::to_string(bomb_cam->get_component<game::CameraBomb>()->count); });
         s.probe("bombCamOn",
                 [bomb_cam] { return bomb_cam->parent() ? bomb_cam->parent()->name() : std::string("-"); });
         briefing(s);
       }},
  };
  return all;
}

class CityCutSceneChain : public testing::TestWithParam<ChainCase> {};

TEST_P(CityCutSceneChain, RunsItsTable) {
  const ChainCase& c = GetParam();
  SceneWatch s(c.level);
  watchers().at(c.level)(s);
  EXPECT_FLOAT_EQ(s.w.world.time_scale(), c.time_scale);
  s.run_until(c.run_s);
  const std::string story = s.story();

  // Every event is in the table, as often as the table has it.
  std::map<std::string, int> seen, expected;
  for (const WatchEvent& e : s.events()) ++seen[e.what];
  for (const Step& step : c.steps) ++expected[step.what];
  EXPECT_EQ(seen, expected) << story;

  std::map<std::string, int> taken;
  for (const Step& step : c.steps) {
    const int nth = taken[step.what]++;
    const WatchEvent* found = nullptr;
    int k = 0;
    for (const WatchEvent& e : s.events())
      if (e.what == step.what && k++ == nth) found = &e;
    if (!found) continue;  // reported above
    double due = step.at;
    double early = 0.0, late = step.what.rfind("bullets=", 0) == 0 ? kShotLate : kLate;
    if (!step.after.empty()) {
      const auto anchor = s.time_of(step.after);
      ASSERT_TRUE(anchor) << step.after << " never happened" << story;
      due += *anchor;
      early = kAnchorSlop;
      late += kAnchorSlop;
    }
    EXPECT_GE(found->game_s, due - early - 1e-6) << step.what << story;
    EXPECT_LE(found->game_s, due + late) << step.what << story;
    // The whole scene runs at its time scale: real seconds follow from game seconds.
    EXPECT_NEAR(found->real_s, found->game_s / c.time_scale, 1.0 / 60.0 + 1e-6) << step.what << story;
  }
  for (const std::string& what : c.never) EXPECT_FALSE(s.time_of(what)) << what << story;
}

INSTANTIATE_TEST_SUITE_P(
    CityLevels, CityCutSceneChain,
    testing::Values(
        ChainCase{"Level0_CarCrash", 0, 2.f, 60.0,
                  {{"cam=Cam1", 5}, {"cam=Cam2", 8}, {"driver=off", 13}, {"cam=Cam3", 13},
                   {"policeCar=on", 18}, {"cam=Cam4", 18}, {"policeCarMoving=on", 18},
                   // The story clip asks for the crash sound at 13 s; it comes 3 s later.
                   {"crash=on", 16},
                   {"policeMan=on", 28}, {"cam=Cam5", 28}, {"doctor=on", 35}, {"ring=on", 35}, {"call=on", 38}},
                  {}},
        ChainCase{"Level1_HeartAttack", 1, 2.f, 60.0,
                  {{"cam=Cam1", 13}, {"cam=Cam2", 26},
                   {"fallen=on", 0, "walker=off"}, {"walker=off", 0, "Fallen.HeartAttack=on"},
                   {"Fallen.HeartAttack=on", 0, "Friend1.Checking=1"}, {"Friend1.Checking=1", 0, "Friend2.Checking=1"},
                   {"Friend2.Checking=1", 0, "fallen=on"},
                   {"cam=Cam3", 3, "fallen=on"}, {"Friend1.Checking=2", 6, "fallen=on"},
                   {"doctor=on", 13, "fallen=on"}, {"ring=on", 13, "fallen=on"}, {"call=on", 16, "fallen=on"}},
                  {}},
        ChainCase{"Level2_SparksAndFire", 2, 2.f, 75.0,
                  {{"cam=Cam1", 10}, {"sparks=on", 12}, {"sparks=off", 19}, {"sparks=on", 20}, {"cam=Cam2", 23},
                   {"cam=Cam3", 28}, {"blast=on", 36}, {"fire=on", 38}, {"blast=off", 38}, {"policeCars=on", 40},
                   {"cam=Cam4", 40},
                   // PlayerOn, from the first police car's last waypoint:
                   {"police=on", 0, "fade=on"}, {"cam=Cam5", 0, "fade=on"}, {"fade=on", 0, "police=on"},
                   {"fade=off", 2, "fade=on"},
                   {"doctor=on", 10, "police=on"}, {"ring=on", 10, "police=on"}, {"call=on", 20, "police=on"}},
                  {}},
        ChainCase{"Level3_LostTyre", 3, 2.f, 60.0,
                  {{"cam=Cam1", 5}, {"cam=Cam3", 15}, {"cam=Cam2", 23}, {"tyre=loose", 25}, {"tyreOut=on", 25},
                   {"driver=on", 29}, {"driverOut=out", 29}, {"cam=Cam4", 32}, {"dust=on", 35}, {"dust=off", 37},
                   {"helpers=on", 37}, {"policeMan=on", 42}, {"cam=Cam5", 42}, {"doctor=on", 46}, {"ring=on", 46},
                   {"call=on", 46}, {"driver=off", 46}},
                  {}},
        // SartMoving, from the story clip, starts it all: the man at the corner goes.
        ChainCase{"Level4_RunawayCars", 4, 2.f, 80.0,
                  {{"fade=on", 0, "waiting=off"}, {"cam=Cam1", 0, "waiting=off"}, {"waiting=off", 0, "cam=Cam1"},
                   {"fade=off", 2, "waiting=off"},
                   {"Racer0=started", 3, "waiting=off"}, {"cam=Cam2", 13, "waiting=off"},
                   {"Racer1=started", 13, "waiting=off"}, {"cam=Cam3", 17, "waiting=off"},
                   {"cam=Cam4", 35, "waiting=off"}, {"cam=Cam5", 42, "waiting=off"}, {"cam=Cam6", 47, "waiting=off"},
                   {"runner1=on", 47, "waiting=off"}, {"runner2=on", 47, "waiting=off"},
                   {"fade=on", 54, "waiting=off"}, {"runner2=off", 54, "waiting=off"},
                   {"policeMan=on", 54, "waiting=off"}, {"cam=Cam7", 54, "waiting=off"},
                   {"fade=off", 56, "waiting=off"}, {"doctor=on", 59, "waiting=off"}, {"call=on", 62, "waiting=off"}},
                  {"ring=on"}},
        ChainCase{"Level5_BurningCar", 5, 2.f, 10.0, {{"panel=on", 3}}, {}},
        ChainCase{"Level6_Shooting", 6, 2.f, 45.0,
                  {{"Shoot=on", 5.3}, {"bullets=1", 7.7}, {"bullets=2", 10.2}, {"gunman=off", 13.7},
                   {"getaway=on", 14.7}, {"policeCar=on", 14.7}, {"effectCam=off", 26.2}, {"policeMan=on", 26.2},
                   {"cam=Cam1", 26.2}, {"doctor=on", 33.2}, {"ring=on", 33.2}, {"call=on", 36.2}},
                  {"bullets=3"}},
        ChainCase{"Level7_TowerShock", 7, 1.f, 20.0,
                  {{"sparks0=on", 9}, {"sparks1=on", 9}, {"Fall=on", 9.175}, {"body=on", 9.175},
                   {"upside=down", 9.535}, {"Fall=off", 11.235}, {"worker=off", 11.235}, {"fallen=on", 11.235},
                   {"panel=on", 12.235}},
                  {}},
        // ShootMisile, from the jet's waypoint: the four missiles half a
        // second apart, the explosions 3 s after the last.
        ChainCase{"Level9_MissileAttack", 9, 2.f, 40.0,
                  {{"cam=BombCam", 4}, {"missiles=1", 0, "missiles=1"}, {"missiles=2", 0.5, "missiles=1"},
                   {"missiles=3", 1, "missiles=1"}, {"missiles=4", 1.5, "missiles=1"},
                   {"explosions=4", 4.5, "missiles=1"}, {"count=1", 17}, {"count=2", 18}, {"bombCamOn=CutScene", 18},
                   {"panel=on", 34}},
                  {}}),
    CaseName());

// The bomb camera follows the fourth missile: it is entry 1 of its targets.
TEST(CityCutScenes, TheBombCameraTurnsToTheLastMissile) {
  SceneWatch s(9);
  s.run_until(17.0);
  auto& scene = *s.w.object(s.root).get_component<game::BombAttackScene>();
  auto& bomb = *s.w.object(s.root + "/Jet/BombCam").get_component<game::CameraBomb>();
  ASSERT_TRUE(scene.g);
  EXPECT_EQ(bomb.targets[1].get(), scene.g.get());
  EXPECT_EQ(scene.g->name(), "Missile");
}

// ---------------------------------------------------------------------------
// Left part-way

struct SkipCase {
  std::string name;
  int level;
  double at;  // game seconds into the scene
  friend void PrintTo(const SkipCase& c, std::ostream* os) { *os << c.name; }
};

class CityCutSceneSkip : public testing::TestWithParam<SkipCase> {};

TEST_P(CityCutSceneSkip, LeavesNoStepPendingAndNoCallUp) {
  const SkipCase& c = GetParam();
  SceneWatch s(c.level);
  watchers().at(c.level)(s);
  s.run_until(c.at);
  // The scene's own cameras by their flags: a switch after the skip shows
  // here even with the whole scene off.
  std::vector<engine::Ref<engine::GameObject>> cameras;
  s.w.world.for_each_object([&](engine::GameObject& o) {
    if (o.get_component<engine::Camera>() && o.path().rfind(s.root, 0) == 0) cameras.emplace_back(&o);
  });
  ASSERT_FALSE(cameras.empty());
  s.probe("cameras", [cameras] {
    std::string on;
    for (const auto& camera : cameras)
      if (camera && camera->active_self()) on += camera->name() + " ";
    return on;
  });
  game::KX_GameManager& manager = s.w.manager();
  manager.skip();
  s.run_until(s.now() + 0.001);  // what the skip itself changed
  const size_t before = s.events().size();
  const int missiles = count_roots(s.w.world, "Missile"), bullets = count_roots(s.w.world, "Bullet");

  s.run_until(c.at + 70.0);
  std::string late;
  for (size_t i = before; i < s.events().size(); ++i) late += " " + s.events()[i].what;
  EXPECT_EQ(late, "") << "after the skip at " << c.at << " s:" << s.story();

  EXPECT_FALSE(s.w.object(s.root).active_self());
  EXPECT_TRUE(s.w.active("Canvas/InstructionPannel"));
  EXPECT_FLOAT_EQ(s.w.world.time_scale(), 1.f);
  engine::GameObject& button = *manager.current_level().CallButton;
  EXPECT_FALSE(button.active_in_hierarchy());
  EXPECT_FALSE(button.active_self());
  EXPECT_EQ(count_roots(s.w.world, "Missile"), missiles);
  EXPECT_EQ(count_roots(s.w.world, "Bullet"), bullets);
  EXPECT_EQ(s.w.errors(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    CityLevels, CityCutSceneSkip,
    testing::Values(SkipCase{"Level0_BeforeTheCrash", 0, 10}, SkipCase{"Level0_BeforeTheCall", 0, 36},
                    SkipCase{"Level1_BeforeTheHeartAttack", 1, 20}, SkipCase{"Level1_WhileTheyHelp", 1, 31},
                    SkipCase{"Level2_WhileSparking", 2, 13}, SkipCase{"Level2_AfterTheBlast", 2, 37},
                    SkipCase{"Level2_PoliceOnTheirWay", 2, 42}, SkipCase{"Level2_BeforeTheCall", 2, 60},
                    SkipCase{"Level3_TyreRolling", 3, 27}, SkipCase{"Level3_BeforeTheDoctor", 3, 44},
                    SkipCase{"Level4_BeforeTheRace", 4, 3}, SkipCase{"Level4_Racing", 4, 30},
                    SkipCase{"Level4_BeforeTheCall", 4, 66}, SkipCase{"Level5_BeforeTheBriefing", 5, 1},
                    SkipCase{"Level6_BetweenTheShots", 6, 9}, SkipCase{"Level6_PoliceOnTheirWay", 6, 20},
                    SkipCase{"Level7_Falling", 7, 9.3}, SkipCase{"Level8_Crossing", 8, 6},
                    SkipCase{"Level9_MissilesComing", 9, 13}, SkipCase{"Level9_MissilesFlying", 9, 16}),
    CaseName());

}  // namespace
}  // namespace rh_test
