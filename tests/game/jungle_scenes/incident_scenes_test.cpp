// The Jungle incidents of the shipped levels, played from their level start:
// the controllers' chains at the time scale each scene runs at, the hand-over
// to the briefing, and the scenes' animals as the scene data drives them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/clip_player.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_agent_mover.h"
#include "engine/nav/spline_mover.h"
#include "engine/physics/collider.h"
#include "game/jungle_scenes/dog_attack.h"
#include "game/jungle_scenes/fight.h"
#include "game/jungle_scenes/hunt.h"
#include "game/rescue/kx_game_manager.h"
#include "tests/game/jungle_scenes/incident_world.h"
#include "tests/support/rescue_fixture.h"
#include "tests/support/test_world.h"

namespace rh_test {
namespace {

using engine::GameObject;
using engine::Ref;

template <class T>
T& component(GameObject& o) {
  T* c = o.get_component<T>();
  if (!c) throw std::runtime_error(o.path() + " lacks the component asked for");
  return *c;
}

// ---------------------------------------------------------------------------
// The opening camera gives way to the second at the controller's delay, in
// game seconds at the time scale the scene runs at.

struct CameraCut {
  std::string name;
  int level;
  std::string cam1, cam2;  // below the cut scene
  double cut_real_s;
  float time_scale;
};
void PrintTo(const CameraCut& c, std::ostream* out) { *out << c.name; }

class IncidentCameraCut : public testing::TestWithParam<CameraCut> {};

TEST_P(IncidentCameraCut, ComesAtItsDelayInTheScenesTime) {
  const CameraCut& c = GetParam();
  Incident w(c.level);
  const Ref<GameObject> cam1 = &w.scene(c.cam1), cam2 = &w.scene(c.cam2);
  w.start();
  EXPECT_FLOAT_EQ(w.w.world.time_scale(), c.time_scale);
  w.real_seconds(c.cut_real_s - 0.05);
  EXPECT_TRUE(cam1->active_in_hierarchy());
  EXPECT_FALSE(cam2->active_in_hierarchy());
  w.real_seconds(0.1);
  EXPECT_FALSE(cam1->active_in_hierarchy());
  EXPECT_TRUE(cam2->active_in_hierarchy());
  EXPECT_TRUE(w.w.errors().empty()) << w.w.errors().front();
}

INSTANTIATE_TEST_SUITE_P(
    Jungle, IncidentCameraCut,
    testing::Values(CameraCut{"BearAt3GameSecondsAtTwiceSpeed", 0, "Cam1", "Cam2", 1.5, 2.f},
                    CameraCut{"CrocodileAt4SecondsInRealTime", 1, "Cam1", "Cam2", 4.0, 1.f},
                    CameraCut{"DogAt4AndAHalfGameSecondsAtTwiceSpeed", 2, "Car/ChaseCam", "Dog/Camera1", 2.25, 2.f}),
    CaseName());

// ---------------------------------------------------------------------------
// The scenes whose chain alone times the hand-over show the briefing at
// their chain's end.

struct HandOver {
  std::string name;
  int level;
  double panel_game_s;
};
void PrintTo(const HandOver& c, std::ostream* out) { *out << c.name; }

class IncidentHandOver : public testing::TestWithParam<HandOver> {};

TEST_P(IncidentHandOver, ShowsTheBriefingAtTheChainsEnd) {
  const HandOver& c = GetParam();
  Incident w(c.level);
  w.start();
  w.game_seconds(c.panel_game_s - 0.1);
  EXPECT_FALSE(w.panel_shown());
  w.game_seconds(0.2);
  EXPECT_TRUE(w.panel_shown());
  EXPECT_EQ(w.manager().InstructionText->text(), w.manager().current_level().levelInstruction);
}

INSTANTIATE_TEST_SUITE_P(Jungle, IncidentHandOver,
                         testing::Values(HandOver{"TheFightAt18_8", 4, 18.8}, HandOver{"TheShotAt15_1", 6, 15.1},
                                         HandOver{"TheHuntAt12_85", 7, 12.85},
                                         HandOver{"TheCollapseAt4_2", 9, 4.2}),
                         CaseName());

// ---------------------------------------------------------------------------
// Skipping while the incident plays: the briefing shows once, by the skip;
// the scene's camera is off and nothing of the scene comes afterwards.

struct Skip {
  std::string name;
  int level;
  double skip_real_s;   // while the incident plays
  double panel_real_s;  // when its own hand-over would have come
  std::vector<std::string> cameras_off;  // below the cut scene
};
void PrintTo(const Skip& c, std::ostream* out) { *out << c.name; }

class IncidentSkip : public testing::TestWithParam<Skip> {};

TEST_P(IncidentSkip, ShowsTheBriefingOnceAndLeavesNothingPending) {
  const Skip& c = GetParam();
  Incident w(c.level);
  std::vector<Ref<GameObject>> cameras;
  for (const std::string& path : c.cameras_off) cameras.push_back(&w.scene(path));
  w.start();
  w.real_seconds(c.skip_real_s);
  ASSERT_FALSE(w.panel_shown()) << "the incident handed over before the skip";
  w.manager().skip();
  EXPECT_TRUE(w.panel_shown());
  for (const Ref<GameObject>& camera : cameras) EXPECT_FALSE(camera->active_self()) << camera->name();

  // Whatever the scene had pending would show the briefing again.
  w.manager().InstructionPannel->set_active(false);
  w.real_seconds(c.panel_real_s - c.skip_real_s + 2.0);
  EXPECT_FALSE(w.panel_shown());
  for (const Ref<GameObject>& camera : cameras) EXPECT_FALSE(camera->active_self()) << camera->name();
  EXPECT_TRUE(w.w.errors().empty()) << w.w.errors().front();
}

INSTANTIATE_TEST_SUITE_P(
    Jungle, IncidentSkip,
    testing::Values(Skip{"Bear", 0, 1.0, 3.9, {"Cam2"}},
                    Skip{"BearAfterTheImpact", 0, 3.2, 3.9, {"Cam2"}},
                    Skip{"Crocodile", 1, 2.0, 12.3, {"Cam2"}},
                    Skip{"Dog", 2, 1.5, 4.0, {"Dog/Camera1"}},
                    Skip{"DogAttack", 3, 3.0, 6.9, {"Cam"}},
                    Skip{"Fight", 4, 9.0, 18.8, {}},
                    Skip{"StuckSheep", 5, 3.0, 5.4, {}},
                    Skip{"Shot", 6, 5.0, 7.6, {}},
                    Skip{"Hunt", 7, 3.0, 6.5, {}},
                    Skip{"Fall", 8, 2.0, 3.0, {}},
                    Skip{"Collapse", 9, 1.0, 2.1, {}}),
    CaseName());

// ---------------------------------------------------------------------------
// The fight's class-wide second turn is clear whenever a fight starts, also
// after a fight that set it.

TEST(IncidentFight, EveryFightStartsInTheTigersFirstTurn) {
  game::TigerLionFight::secondTurn = true;
  {
    Incident w(4);
    w.start();
    EXPECT_FALSE(game::TigerLionFight::secondTurn);
    ASSERT_TRUE(w.run_until([] { return game::TigerLionFight::secondTurn; }, 18.0))
        << "the tiger's path never switched it to its second turn";
  }
  Incident again(4);
  again.start();
  EXPECT_FALSE(game::TigerLionFight::secondTurn);
}

// PlayAnimFirst acts only in the tiger's first turn, PlayAnimSecond only in
// its second (TrueDont); the second also ends the path's looping.

struct Turn {
  std::string name;
  bool second_turn;
  bool first;  // PlayAnimFirst, else PlayAnimSecond
  bool acts;
};
void PrintTo(const Turn& c, std::ostream* out) { *out << c.name; }

class IncidentTigerTurn : public testing::TestWithParam<Turn> {};

TEST_P(IncidentTigerTurn, PlaysTheWaypointsClipOnlyInItsTurn) {
  const Turn& c = GetParam();
  Incident w(4);
  GameObject& tiger = w.scene("Tiger");
  w.start();
  auto& fight = component<game::TigerFight>(tiger);
  if (c.second_turn) fight.TrueDont();
  auto& spline = component<engine::SplineMover>(tiger);
  auto& anim = component<engine::ClipPlayer>(tiger);
  ASSERT_TRUE(spline.is_moving());
  if (c.first) fight.PlayAnimFirst("Roar");
  else fight.PlayAnimSecond("Roar");
  EXPECT_EQ(spline.is_paused(), c.acts);
  EXPECT_EQ(anim.current_clip(), c.acts ? "Roar" : "Walk");
  EXPECT_EQ(spline.loop, !(c.acts && !c.first));
  if (!c.acts) return;
  w.game_seconds(game::Fighter::kResumeAfterS + 0.05);
  EXPECT_FALSE(spline.is_paused()) << "the tiger walks on";
  EXPECT_EQ(anim.current_clip(), "Walk");
}

INSTANTIATE_TEST_SUITE_P(Jungle, IncidentTigerTurn,
                         testing::Values(Turn{"FirstInTheFirstTurn", false, true, true},
                                         Turn{"SecondInTheFirstTurn", false, false, false},
                                         Turn{"FirstInTheSecondTurn", true, true, false},
                                         Turn{"SecondInTheSecondTurn", true, false, true}),
                         CaseName());

// ---------------------------------------------------------------------------
// The hunt.

TEST(IncidentHunt, OnAnObjectOfAnotherNameRunsWithoutEffectAndStillHandsOver) {
  Incident w(7);
  GameObject& gazelle = w.scene("Gazelle");
  gazelle.set_name("Antelope");
  w.start();
  auto& agent = component<engine::NavAgent>(gazelle);
  const float speed = agent.speed;
  w.game_seconds(12.75);
  EXPECT_FALSE(w.panel_shown());
  EXPECT_FLOAT_EQ(agent.speed, speed);
  EXPECT_TRUE(agent.enabled());
  EXPECT_EQ(component<engine::ClipPlayer>(gazelle).current_clip(), "Run");
  w.game_seconds(0.2);
  EXPECT_TRUE(w.panel_shown());
}

TEST(IncidentHunt, ADestinyTriggerSendsTheGazelleOnOnce) {
  Incident w(7, true);
  GameObject& gazelle = w.scene("Gazelle");
  GameObject& tiger = w.scene("Tiger");
  GameObject& turn0 = w.scene("Turn0");
  GameObject& turn1 = w.scene("Turn1");
  w.start();
  auto& hunt = component<game::GoToDestination>(gazelle);
  ASSERT_TRUE(w.run_until([&] { return hunt.count() == 1; }, 8.0)) << "the gazelle never reached its first turn";
  EXPECT_EQ(turn0.tag(), "Untagged");
  EXPECT_EQ(turn1.tag(), "Destiny");

  auto& physics = w.w.systems.physics();
  physics.begin_contact(component<engine::Collider>(gazelle), component<engine::Collider>(turn0));
  physics.begin_contact(component<engine::Collider>(tiger), component<engine::Collider>(turn1));
  w.game_seconds(0.1);
  EXPECT_EQ(hunt.count(), 1) << "the untagged turn counted again";
  EXPECT_EQ(turn1.tag(), "Destiny") << "the tiger used up the gazelle's turn";
  EXPECT_EQ(component<game::GoToDestination>(tiger).count(), 0);
}

// ---------------------------------------------------------------------------
// The struck dog: the camera riding with it stays where the impact left it.

TEST(IncidentDog, TheImpactLeavesCamera1WhereItWas) {
  Incident w(2);
  GameObject& dog = w.scene("Dog");
  const Ref<GameObject> camera = dog.find_child("Camera1");
  w.start();
  auto& animator = component<engine::Animator>(dog);
  ASSERT_TRUE(w.run_until([&] { return animator.get_bool("idle"); }, 10.0)) << "the car never hit the dog";
  EXPECT_NE(camera->parent(), &dog);
  const engine::Vec3 left_at = camera->position();
  const engine::Quat turned_to = camera->rotation();
  EXPECT_FALSE(component<engine::NavAgent>(dog).enabled());
  EXPECT_FALSE(component<engine::NavAgentMover>(dog).is_moving());
  EXPECT_TRUE(near(engine::euler_deg_from_quat(dog.local_rotation()), {0.f, 90.f, 270.f}, 0.01f));

  w.game_seconds(2.0);
  EXPECT_TRUE(near(camera->position(), left_at));
  EXPECT_NEAR(glm::dot(camera->rotation(), turned_to), 1.f, 1e-5f);
  EXPECT_TRUE(camera->active_in_hierarchy()) << "the second camera shows the dog where it lies";
}

// ---------------------------------------------------------------------------
// The attacking dog: each Attack runs a chain of its own. Two calls 1 s
// apart jump, pause and resume 1 s apart; the test resumes and pauses the
// dog by hand between the twins, so that each of them shows.

struct AttackMoment {
  double at_game_s;  // after the first Attack
  const char* by_hand;  // "resume", "pause" or nullptr, done at that moment
  bool paused;
  const char* clip;
};

TEST(IncidentDogAttack, TwoAttacksASecondApartMakeTwoChains) {
  Incident w(3);
  GameObject& dog = w.scene("WildDog2");
  w.start();
  auto& things = component<game::DogThings>(dog);
  auto& mover = component<engine::NavAgentMover>(dog);
  auto& anim = component<engine::ClipPlayer>(dog);
  const double first = w.game_time();
  things.Attack();
  w.game_seconds(1.0);
  things.Attack();
  const std::vector<AttackMoment> moments{
      {2.45, nullptr, false, "Run"},    {2.55, nullptr, false, "JumpLow"},  // the first jump
      {2.95, nullptr, true, "JumpLow"},                                       // the first pause
      {3.55, nullptr, true, "JumpLow"},                                       // the second jump
      {3.7, "resume", false, "JumpLow"}, {3.95, nullptr, true, "JumpLow"},   // the second pause
      {4.65, nullptr, false, "Run"},                                           // the first resume
      {5.0, "pause", true, "Run"},       {5.65, nullptr, false, "Run"},      // the second resume
  };
  for (const AttackMoment& m : moments) {
    w.game_seconds(first + m.at_game_s - w.game_time());
    if (m.by_hand && std::string(m.by_hand) == "resume") mover.resume();
    if (m.by_hand && std::string(m.by_hand) == "pause") mover.pause();
    EXPECT_EQ(mover.is_paused(), m.paused) << "at " << m.at_game_s << " s";
    EXPECT_EQ(anim.current_clip(), m.clip) << "at " << m.at_game_s << " s";
  }
  EXPECT_TRUE(w.w.errors().empty()) << w.w.errors().front();
}

}  // namespace
}  // namespace rh_test
