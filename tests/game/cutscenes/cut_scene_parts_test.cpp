// The cut scenes' smaller pieces on small worlds of their own: the typed
// label, the reel of stored cut scenes, the cinematic cameras and the
// worker's turn at the tower.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/register_types.h"
#include "engine/ui/text_label.h"
#include "game/cutscenes/attend_call.h"
#include "game/cutscenes/camera_moves.h"
#include "game/cutscenes/cut_scene_reel.h"
#include "game/cutscenes/shooting_scenes.h"
#include "game/register_types.h"
#include "tests/support/test_world.h"

namespace rh_test {
namespace {

using engine::GameObject;
using engine::Vec3;

struct Registered {
  Registered() {
    engine::register_engine_types();
    game::register_types();
  }
};

// Runs the world in small frames until `seconds` of game time have passed.
void run(engine::World& world, double seconds, float frame = 0.002f) {
  const double until = world.time().game_time + seconds;
  while (world.time().game_time < until - 1e-9) world.step_frame(frame);
}

// ---------------------------------------------------------------------------
// AutoType

struct TypeCase {
  std::string name;
  std::string text;
  float pause;
  bool button;
  std::vector<std::pair<double, std::string>> shown;  // seconds after the enable, the label then
  double button_at;  // seconds after the enable; < 0: no button
  friend void PrintTo(const TypeCase& c, std::ostream* os) { *os << c.name; }
};

class AutoTypeLabel : public testing::TestWithParam<TypeCase> {};

TEST_P(AutoTypeLabel, TypesItsTextThenShowsItsButton) {
  const TypeCase& c = GetParam();
  Registered registered;
  TestWorld w;
  GameObject& label = w.world.create_object("Line");
  label.set_active(false);
  label.add_component<engine::TextLabel>().set_text(c.text);
  auto& typer = label.add_component<game::AutoType>();
  typer.letterPause = c.pause;
  GameObject* ok = nullptr;
  if (c.button) {
    ok = &w.world.create_object("Ok");
    typer.okBt = ok;
  }
  const double start = w.world.time().game_time;
  label.set_active(true);
  if (ok) {
    EXPECT_EQ(ok->active_self(), c.button_at == 0.0) << "hidden as the typing starts";
  }

  double button_seen = -1.0;
  size_t next = 0;
  auto& text = *label.get_component<engine::TextLabel>();
  while (w.world.time().game_time - start < 3.0) {
    const double t = w.world.time().game_time - start;
    if (next < c.shown.size() && t >= c.shown[next].first) {
      EXPECT_EQ(text.text(), c.shown[next].second) << "at " << c.shown[next].first << " s";
      ++next;
    }
    if (ok && ok->active_self() && button_seen < 0) button_seen = t;
    w.world.step_frame(0.001f);
  }
  EXPECT_EQ(text.text(), c.text);
  if (c.button_at >= 0) {
    EXPECT_NEAR(button_seen, c.button_at, 0.0025);
  }
  EXPECT_EQ(w.errors(), std::vector<std::string>{});
}

std::string letters(int n) { return std::string(static_cast<size_t>(n), 'x'); }

INSTANTIATE_TEST_SUITE_P(
    Cases, AutoTypeLabel,
    testing::Values(
        // 50 letters 0.02 s apart at time scale 1: the last at 0.98 s, the button at 1 s.
        TypeCase{"FiftyLettersInOneSecond", letters(50), 0.02f, true,
                 {{0.0, "x"}, {0.0205, "xx"}, {0.4805, letters(25)}, {0.9805, letters(50)}}, 1.0},
        TypeCase{"AnEmptyLabelShowsItsButtonAtOnce", "", 0.02f, true, {{0.0, ""}}, 0.0},
        TypeCase{"WithoutAButtonItOnlyTypes", "Hello", 0.1f, false, {{0.05, "H"}, {0.45, "Hello"}}, -1.0},
        // A character outside the basic plane is two steps: it shows with its second.
        TypeCase{"TwoStepsForACharacterOutsideTheBasicPlane", "a\U0001F691b", 0.1f, true,
                 {{0.05, "a"}, {0.15, "a"}, {0.25, "a\U0001F691"}, {0.35, "a\U0001F691b"}}, 0.4}),
    CaseName());

// Left part-way, the label keeps its whole text: shown again, it types all of it.
TEST(AutoTypeLabel, LeftPartWayItTypesTheWholeTextAgain) {
  Registered registered;
  TestWorld w;
  GameObject& label = w.world.create_object("Line");
  label.set_active(false);
  label.add_component<engine::TextLabel>().set_text("Send the hero");
  label.add_component<game::AutoType>().letterPause = 0.1f;
  label.set_active(true);
  run(w.world, 0.35);
  auto& text = *label.get_component<engine::TextLabel>();
  EXPECT_EQ(text.text(), "Send");
  label.set_active(false);
  EXPECT_EQ(text.text(), "Send the hero");
  label.set_active(true);
  EXPECT_EQ(text.text(), "S");
  run(w.world, 1.5);
  EXPECT_EQ(text.text(), "Send the hero");
}

// ---------------------------------------------------------------------------
// The reel

GameObject& stored_scene(engine::World& world, const std::string& name, float seconds) {
  GameObject& proto = world.create_prototype(name);
  proto.add_component<game::NextCutScene>().seconds = seconds;
  return proto;
}

game::CutScenesHandler& make_reel(engine::World& world, const std::vector<GameObject*>& scenes) {
  GameObject& holder = world.create_object("Reel");
  holder.set_active(false);
  auto& reel = holder.add_component<game::CutScenesHandler>();
  for (GameObject* s : scenes) reel.cutScenes.push_back({s->name(), engine::Ref<GameObject>(s)});
  return reel;
}

// What the reel plays, frame by frame: "name@seconds" at each change.
std::vector<std::string> watch_reel(engine::World& world, game::CutScenesHandler& reel, double seconds) {
  std::vector<std::string> seen;
  const GameObject* last = nullptr;
  const double start = world.time().game_time;
  while (world.time().game_time - start < seconds) {
    const GameObject* now = reel.currentScene.get();
    if (now != last) {
      char at[32];
      std::snprintf(at, sizeof at, "@%.1f", world.time().game_time - start);
      seen.push_back((now ? now->name() : std::string("none")) + at);
      last = now;
    }
    world.step_frame(0.01f);
  }
  return seen;
}

int copies_of(engine::World& world, const std::string& name) {
  int n = 0;
  for (GameObject* root : world.roots()) n += root->name() == name;
  return n;
}

TEST(CutSceneReel, PlaysEachSceneForItsTimeAndWrapsToTheFirst) {
  Registered registered;
  TestWorld w;
  auto& reel = make_reel(w.world, {&stored_scene(w.world, "A", 2), &stored_scene(w.world, "B", 3),
                                   &stored_scene(w.world, "C", 1)});
  reel.game_object().set_active(true);
  EXPECT_EQ(watch_reel(w.world, reel, 8.5),
            (std::vector<std::string>{"A@0.0", "B@2.0", "C@5.0", "A@6.0", "B@8.0"}));
  EXPECT_EQ(copies_of(w.world, "A") + copies_of(w.world, "B") + copies_of(w.world, "C"), 1)
      << "each copy goes when the next comes";
  EXPECT_EQ(w.errors(), std::vector<std::string>{});
}

TEST(CutSceneReel, AOneSceneReelRecreatesItsScene) {
  Registered registered;
  TestWorld w;
  auto& reel = make_reel(w.world, {&stored_scene(w.world, "Only", 2)});
  reel.game_object().set_active(true);
  engine::Ref<GameObject> first = reel.currentScene;
  EXPECT_EQ(watch_reel(w.world, reel, 6.5), (std::vector<std::string>{"Only@0.0", "Only@2.0", "Only@4.0", "Only@6.0"}));
  EXPECT_FALSE(first) << "the first copy was destroyed";
  EXPECT_EQ(copies_of(w.world, "Only"), 1);
  EXPECT_EQ(reel.cutSceneCounter, 0);
}

TEST(CutSceneReel, DisabledItDropsItsSceneAndStartsOverWhenEnabled) {
  Registered registered;
  TestWorld w;
  auto& reel = make_reel(w.world, {&stored_scene(w.world, "A", 2), &stored_scene(w.world, "B", 2)});
  reel.game_object().set_active(true);
  run(w.world, 2.5);
  ASSERT_EQ(reel.currentScene->name(), "B");
  reel.set_enabled(false);
  EXPECT_FALSE(reel.currentScene);
  EXPECT_EQ(copies_of(w.world, "B"), 0);
  run(w.world, 5.0);  // the destroyed copy's LoadNext never comes
  EXPECT_FALSE(reel.currentScene);
  reel.set_enabled(true);
  EXPECT_EQ(reel.currentScene->name(), "A");
}

// ---------------------------------------------------------------------------
// Cameras

GameObject& marker(engine::World& world, const std::string& name, const Vec3& at, GameObject* parent = nullptr) {
  GameObject& m = world.create_object(name, parent);
  m.set_position(at);
  return m;
}

float facing_error_deg(const GameObject& camera, const Vec3& target) {
  const Vec3 to = glm::normalize(target - camera.position());
  return glm::degrees(std::acos(std::clamp(glm::dot(camera.forward(), to), -1.f, 1.f)));
}

// CameraEffect: forward from 0 to 4.3 s and from 8.1 to 12.3 s at 3.5 m/s,
// looking at target 0, 1, 2, 3, 4 in turn; after 20.3 s it stays where it
// stopped, still facing target 4.
TEST(CinematicCameras, CameraEffectKeepsItsTimetableAndEndsOnTarget4) {
  Registered registered;
  TestWorld w;
  GameObject& camera = w.world.create_object("Camera");
  camera.set_active(false);
  auto& effect = camera.add_component<game::CameraEffect>();
  for (int i = 0; i < 5; ++i)
    effect.targets.push_back(&marker(w.world, "T" + std::to_string(i), Vec3(40.f * (i - 2), 2.f, 300.f)));
  camera.set_active(true);

  struct Moment {
    double at;
    double travelled;  // metres of path so far
    int target;
  };
  double now = 0.0, travelled = 0.0;
  for (const Moment& m : {Moment{2.0, 7.0, 0}, Moment{6.0, 15.05, 1}, Moment{10.0, 15.05 + 6.65, 2},
                          Moment{14.0, 29.75, 2}, Moment{17.0, 29.75, 3}, Moment{22.0, 29.75, 4}}) {
    while (now < m.at - 1e-9) {
      const Vec3 from = camera.position();
      w.world.step_frame(0.002f);
      now += 0.002;
      travelled += glm::distance(from, camera.position());
    }
    EXPECT_NEAR(travelled, m.travelled, 0.05) << "at " << m.at << " s";
    EXPECT_EQ(effect.count, m.target) << "at " << m.at << " s";
    EXPECT_LT(facing_error_deg(camera, effect.targets[m.target]->position()), 0.5f) << "at " << m.at << " s";
  }
  const Vec3 stopped = camera.position();
  effect.targets[4]->set_position(Vec3(-60.f, 30.f, 250.f));
  run(w.world, 5.0);
  EXPECT_EQ(camera.position(), stopped);
  EXPECT_LT(facing_error_deg(camera, effect.targets[4]->position()), 0.5f);
}

// CameraBomb stops 5 m short of its target but keeps turning to it as it
// moves; 14 s after its start it leaves its parent for its grandparent,
// where it was, and turns to the next target.
TEST(CinematicCameras, CameraBombStopsShortTurnsWithItsTargetAndLiftsItself) {
  Registered registered;
  TestWorld w;
  GameObject& root = w.world.create_object("Root");
  GameObject& rig = w.world.create_object("Rig", &root);
  rig.set_position(Vec3(0.f, 10.f, 0.f));
  GameObject& camera = w.world.create_object("Camera", &rig);
  camera.set_active(false);
  auto& bomb = camera.add_component<game::CameraBomb>();
  GameObject& near = marker(w.world, "Near", Vec3(0.f, 10.f, 8.f));
  GameObject& next = marker(w.world, "Next", Vec3(30.f, 0.f, 0.f));
  bomb.targets = {&near, &next};
  camera.set_active(true);

  run(w.world, 12.9);
  EXPECT_NEAR(glm::distance(camera.position(), near.position()), 8.f, 0.01f) << "no approach before 13 s";
  run(w.world, 1.0);  // 13.9 s: 7 m/s, but no nearer than 5 m
  EXPECT_NEAR(glm::distance(camera.position(), near.position()), 5.f, 0.05f);
  near.set_position(Vec3(6.f, 14.f, 8.f));
  run(w.world, 0.05);
  EXPECT_LT(facing_error_deg(camera, near.position()), 0.5f);
  EXPECT_EQ(camera.parent(), &rig);

  const Vec3 before = camera.position();
  run(w.world, 0.2);  // past 14 s
  EXPECT_EQ(camera.parent(), &root) << "lifted one level";
  EXPECT_EQ(bomb.count, 1);
  rig.set_position(Vec3(0.f, 50.f, 0.f));
  run(w.world, 0.1);
  EXPECT_NEAR(camera.position().y, before.y, 0.8f) << "no longer carried by the rig";
  EXPECT_LT(facing_error_deg(camera, next.position()), 0.5f);
}

// TowerCam never slides while farther than 5 m from its target: from 60 m
// it only closes in, straight at it, all through the slide's window.
TEST(CinematicCameras, TowerCamDoesNotSlideWhileFar) {
  Registered registered;
  TestWorld w;
  GameObject& target = marker(w.world, "Target", Vec3(0.f, 0.f, 60.f));
  GameObject& camera = w.world.create_object("Camera");
  camera.set_active(false);
  auto& tower = camera.add_component<game::TowerCam>();
  tower.target = &target;
  camera.set_active(true);
  run(w.world, 2.3);
  EXPECT_TRUE(tower.right);
  while (glm::distance(camera.position(), target.position()) > 5.02f) {
    w.world.step_frame(0.002f);
    ASSERT_LT(std::hypot(camera.position().x, camera.position().y), 1e-3f)
        << "slid while far, at " << w.world.time().game_time << " s, "
        << glm::distance(camera.position(), target.position()) << " m from the target";
  }
  EXPECT_NEAR(w.world.time().game_time, 55.f / 8.f, 0.1) << "closing in at 8 m/s";
}

// Within 5 m it slides right at 5 m/s only from 2.2 s to 7.9 s after its
// start (closing in again whenever the slide takes it past 5 m), and stands
// still otherwise.
TEST(CinematicCameras, TowerCamSlidesOnlyInItsWindow) {
  Registered registered;
  TestWorld w;
  GameObject& target = marker(w.world, "Target", Vec3(0.f, 0.f, 4.f));
  GameObject& camera = w.world.create_object("Camera");
  camera.set_active(false);
  camera.add_component<game::TowerCam>().target = &target;
  camera.set_active(true);
  run(w.world, 2.15);
  EXPECT_LT(glm::length(camera.position()), 1e-4f) << "still before 2.2 s";
  run(w.world, 2.0);
  EXPECT_GT(std::abs(camera.position().x), 1.f) << "sliding";
  // Small slides along its right while turning to the target: it circles it.
  EXPECT_NEAR(glm::distance(camera.position(), target.position()), 4.f, 0.05f);
  EXPECT_LT(facing_error_deg(camera, target.position()), 0.5f);
  run(w.world, 4.0);  // 8.15 s
  const Vec3 settled = camera.position();
  run(w.world, 3.0);
  EXPECT_LT(glm::distance(camera.position(), settled), 1e-3f) << "no slide after 7.9 s";
}

TEST(CinematicCameras, CameraAnimationPutsTheCameraOnItsObject) {
  Registered registered;
  TestWorld w;
  GameObject& carrier = w.world.create_object("Carrier");
  carrier.set_position(Vec3(3.f, 4.f, 5.f));
  carrier.set_euler_angles(Vec3(0.f, 90.f, 0.f));
  GameObject& camera = w.world.create_object("Camera");
  auto& anim = carrier.add_component<game::CameraAnimation>();
  anim.ThisCamera = &camera;
  anim.CameraAnim();
  EXPECT_EQ(camera.parent(), &carrier);
  EXPECT_LT(glm::distance(camera.position(), carrier.position()), 1e-4f);
  carrier.set_position(Vec3(10.f, 4.f, 5.f));
  EXPECT_LT(glm::distance(camera.position(), Vec3(10.f, 4.f, 5.f)), 1e-4f) << "it rides with its object";
  EXPECT_LT(facing_error_deg(camera, camera.position() + carrier.forward()), 0.1f);
}

// ---------------------------------------------------------------------------
// The tower's worker

// Worker2 takes the first three components of the worker's rotation
// quaternion as Euler angles in degrees, the first plus 180.
TEST(TowerShock, Worker2TurnsTheWorkerByTheQuaternionAsAngles) {
  Registered registered;
  TestWorld w;
  GameObject& worker = w.world.create_object("Worker");
  worker.set_euler_angles(Vec3(0.f, 90.f, 0.f));
  const engine::Quat q = worker.rotation();
  auto& animator = worker.add_component<engine::Animator>();
  auto& scene = w.world.create_object("Scene").add_component<game::TowerShockScene>();
  scene.workerAnim = &animator;
  scene.Worker2();
  const engine::Quat expected = engine::quat_from_euler_deg(Vec3(q.x + 180.f, q.y, q.z));
  EXPECT_NEAR(std::abs(glm::dot(worker.rotation(), expected)), 1.f, 1e-5f);
  EXPECT_LT(worker.up().y, -0.99f) << "turned over";
}

}  // namespace
}  // namespace rh_test
