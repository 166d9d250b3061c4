// The Jungle scenes' components on small fixtures: what the shipped levels
// do not show (the vehicle contact triggers, the City crash they may break),
// the cameras' timetables at their edges, and what the controllers do when
// the scene data leaves something out.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/clip_player.h"
#include "engine/core/reflection.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "game/jungle_scenes/accident_scenes.h"
#include "game/jungle_scenes/bystanders.h"
#include "game/jungle_scenes/jungle_cameras.h"
#include "game/jungle_scenes/man_things.h"
#include "game/jungle_scenes/vehicle_hits.h"
#include "tests/game/jungle_scenes/behaviour_fixture.h"
#include "tests/support/test_world.h"

namespace rh_test {
namespace {

using engine::GameObject;
using engine::Vec3;

// ---------------------------------------------------------------------------
// The contact triggers react to a car driven in the scene ("DrivingCar")
// only; anything else comes in unnoticed, without a log line.

// The City car crash scene's parts that Hitcar reaches by name. The real
// scene registers itself; this stands in where it is not built in.
class CrashSceneStandIn : public engine::Component {
 public:
  // The test below reads this field through reflection by the name "Drivers" and by this exact
  // list type, so both have to stay as they are.
  engine::List<engine::Ref<GameObject>> Drivers;
  engine::MaterialRef carMat;
  engine::Texture breakTexture;
  static void reflect(engine::TypeBuilder<CrashSceneStandIn>& t) {
    t.field<&CrashSceneStandIn::Drivers>("Drivers")
        .field<&CrashSceneStandIn::carMat>("carMat")
        .field<&CrashSceneStandIn::breakTexture>("breakTexture");
  }
};

// Looks the name up before registering, so a type already known as "CutScene4" is used and the
// name is not registered over it. Callers get a TypeInfo either way and must reach the fields by
// reflection, since the class behind it can differ.
const engine::TypeInfo& crash_scene_type() {
  if (const engine::TypeInfo* real = engine::TypeRegistry::get().find("CutScene4")) return *real;
  engine::register_component<CrashSceneStandIn>("CutScene4");
  return engine::TypeOf<CrashSceneStandIn>::info();
}

// One entering object: `tag` is put on the car, and `reacts` says whether the trigger should
// answer to it.
struct CarCase {
  std::string name;
  std::string tag;
  bool reacts;
};
// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CarCase.
void PrintTo(const CarCase& c, std::ostream* out) { *out << c.name; }

// Runs each trigger test once per tag, with a fresh world each time. The tests call
// on_trigger_enter themselves, so the outcome depends on the trigger's own decision and not on the
// physics delivering a contact.
class VehicleTrigger : public testing::TestWithParam<CarCase> {
 protected:
  // A car with a rider (its first child) and a state machine, entering `trigger`.
  GameObject& car(const std::string& tag) {
    GameObject& c = w.object("Car");
    c.set_tag(tag);
    c.add_component<engine::BoxCollider>();
    // "Flags" comes from BehaviourWorld and starts with Count at 0, which is what Hitcar's
    // negative cases expect to find unchanged.
    c.add_component<engine::Animator>().controller = "Flags";
    GameObject& rider = w.object("Rider", &c);
    auto& clips = rider.add_component<engine::ClipPlayer>();
    clips.clips = {"Death"};
    // The name "Death" is mapped to the fixture's "Still" clip, so the test can ask whether
    // "Death" plays without needing a real death animation.
    clips.clip_files = {{"Death", "Still"}};
    return c;
  }
  BehaviourWorld w;
};

// The rider's clip and the log line are checked together: a car tagged "DrivingCar" gives a
// playing "Death" and one "hit In", any other tag in the table gives neither.
TEST_P(VehicleTrigger, HitAnimalStrikesTheCarsRiderOnlyForADrivingCar) {
  const CarCase& c = GetParam();
  auto& hit = w.object("Crossing").add_component<game::HitAnimal>();
  GameObject& entering = car(c.tag);
  // One frame lets the components come to life before the handler is called by hand.
  w.frames(1);
  hit.on_trigger_enter(*entering.get_component<engine::Collider>());
  EXPECT_EQ(entering.find_child("Rider")->get_component<engine::ClipPlayer>()->is_playing("Death"), c.reacts);
  EXPECT_EQ(w.logged("hit In"), c.reacts ? 1u : 0u);
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

// Count tells the cases apart: it goes from 0 to 2 for the driving car and stays 0 for the others.
// The rider that car() adds plays no part in what is checked here.
TEST_P(VehicleTrigger, HitcarCountsTheCrashOnlyForADrivingCar) {
  const CarCase& c = GetParam();
  auto& hit = w.object("Crossing").add_component<game::Hitcar>();
  GameObject& entering = car(c.tag);
  w.frames(1);
  hit.on_trigger_enter(*entering.get_component<engine::Collider>());
  EXPECT_EQ(entering.get_component<engine::Animator>()->get_integer("Count"), c.reacts ? 2 : 0);
  EXPECT_EQ(w.logged("hit In"), c.reacts ? 1u : 0u);
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

// All four cases enter with the same car object; only the tag differs. The case called "Hero" is
// thus a car tagged "Player", which isolates the tag as the deciding factor.
INSTANTIATE_TEST_SUITE_P(Jungle, VehicleTrigger,
                         testing::Values(CarCase{"DrivingCar", "DrivingCar", true},
                                         CarCase{"Hero", "Player", false}, CarCase{"Ambulance", "Vehicle", false},
                                         CarCase{"Untagged", "Untagged", false}),
                         CaseName());

// Builds a crash scene with two drivers, the second switched off, and expects the hit to switch
// that one on. The component is added through its TypeInfo because its class is not known at
// compile time.
TEST(VehicleTriggerCrash, HitcarBreaksTheCityCrashCarWhenThatSceneIsThere) {
  BehaviourWorld w;
  const engine::TypeInfo& crash_type = crash_scene_type();
  GameObject& scene = w.object("CrashScene");
  engine::Component& crash = scene.add_component(crash_type);
  GameObject& driver0 = w.object("Driver0", &scene);
  GameObject& driver1 = w.object("Driver1", &scene);
  // Starts off, so that finding it active at the end can only be the work of the hit.
  driver1.set_active(false);
  // A wrong name or type shows up as a null pointer here, and the assertion below ends the test
  // before the list is written.
  auto* drivers = engine::field_value<engine::List<engine::Ref<GameObject>>>(crash, "Drivers");
  ASSERT_NE(drivers, nullptr) << "CutScene4's Drivers is not a list of objects";
  *drivers = {&driver0, &driver1};

  GameObject& car = w.object("Car");
  car.set_tag("DrivingCar");
  auto& collider = car.add_component<engine::BoxCollider>();
  car.add_component<engine::Animator>().controller = "Flags";
  auto& hit = w.object("Crossing").add_component<game::Hitcar>();
  w.frames(1);
  hit.on_trigger_enter(collider);
  EXPECT_TRUE(driver1.active_self());
  EXPECT_EQ(w.logged("hit In"), 1u);
}

// The counterpart of the test above: the type may well be registered by now, but this world holds
// no object carrying it. The hit must still set Count to 2 and log once, without an error.
TEST(VehicleTriggerCrash, HitcarWithoutTheCityCrashOnlyCountsAndLogs) {
  BehaviourWorld w;
  GameObject& car = w.object("Car");
  car.set_tag("DrivingCar");
  auto& collider = car.add_component<engine::BoxCollider>();
  car.add_component<engine::Animator>().controller = "Flags";
  auto& hit = w.object("Crossing").add_component<game::Hitcar>();
  w.frames(1);
  hit.on_trigger_enter(collider);
  EXPECT_EQ(car.get_component<engine::Animator>()->get_integer("Count"), 2);
  EXPECT_EQ(w.logged("hit In"), 1u);
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

// ---------------------------------------------------------------------------
// The cameras' timetables at their edges: each camera keeps looking at its
// target while it moves or stands.

struct CameraCase {
  // A case works in two halves: `rig` sets the scene up before the first frame, `check` runs after
  // it and advances time itself. The common test then checks the aim at whatever moment `check`
  // stopped.
  std::string name;
  std::function<void(BehaviourWorld&, GameObject& camera, GameObject& target)> rig;
  std::function<void(BehaviourWorld&, GameObject& camera, GameObject& target)> check;
};
void PrintTo(const CameraCase& c, std::ostream* out) { *out << c.name; }

// Needs no state of its own, as each test makes its world locally.
class JungleCamera : public testing::TestWithParam<CameraCase> {};

::testing::AssertionResult looks_at(const GameObject& camera, const GameObject& target) {
  const Vec3 to = glm::normalize(target.position() - camera.position());
  const float d = glm::dot(camera.forward(), to);
  // The cosine of 0.9999 allows roughly 0.8 degrees of error. If camera and target share a
  // position, the direction is not a number, the comparison is false and the result is a failure.
  if (d > 0.9999f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << camera.name() << " looks away from " << target.name() << " (cos " << d << ")";
}

// The target starts 20 m ahead and 1 m up, and a rig may move it. The aim is checked last, so it
// also covers targets that `check` has moved in the meantime.
TEST_P(JungleCamera, KeepsItsTimetableAndItsTarget) {
  const CameraCase& c = GetParam();
  BehaviourWorld w;
  GameObject& target = w.object("Target");
  target.set_position({0.f, 1.f, 20.f});
  GameObject& camera = w.object("Camera");
  c.rig(w, camera, target);
  w.frames(1);
  c.check(w, camera, target);
  EXPECT_TRUE(looks_at(camera, target));
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

INSTANTIATE_TEST_SUITE_P(
    Jungle, JungleCamera,
    testing::Values(
        CameraCase{"DogCamStaysBehindAMovingParentOnceItLetsGo",
                   [](BehaviourWorld& w, GameObject& camera, GameObject& target) {
                     GameObject& car = w.object("Car");
                     // The local position is set right after parenting, so the camera starts 2 m
                     // above and 5 m behind the car.
                     camera.set_parent(&car, false);
                     camera.set_local_position({0.f, 2.f, -5.f});
                     camera.add_component<game::DogCam>().target = &target;
                   },
                   [](BehaviourWorld& w, GameObject& camera, GameObject& target) {
                     GameObject& car = *camera.parent();
                     // The ride and the drift end at 1.8 + 1 = 2.8 s, so 2.9 s lies just past the
                     // release.
                     w.game_seconds(2.9);  // rides 1.8 s, drifts 1 s, lets go
                     EXPECT_EQ(camera.parent(), nullptr);
                     const Vec3 left_at = camera.position();
                     // A camera still attached would be carried 30 m sideways with the car. The
                     // target moves as well, so the final aim check passes only if the camera goes
                     // on turning towards it.
                     car.set_position({30.f, 0.f, 0.f});
                     target.set_position({-10.f, 0.f, 40.f});
                     w.game_seconds(1.0);
                     EXPECT_TRUE(near(camera.position(), left_at));
                   }},
        CameraCase{"CrocoCamBacksAwayTwoMetresASecondAndStopsAfterItsTimetable",
                   [](BehaviourWorld&, GameObject& camera, GameObject& target) {
                     camera.add_component<game::CrocoCam>().target = &target;
                   },
                   [](BehaviourWorld& w, GameObject& camera, GameObject& target) {
                     w.game_seconds(7.5);  // backing away
                     auto& croco = *camera.get_component<game::CrocoCam>();
                     ASSERT_TRUE(croco.backing());
                     // Measured over exactly one second of backing away, the distance must grow by
                     // 2 m; the 0.05 m of slack absorbs whole-frame stepping.
                     const float before = glm::distance(camera.position(), target.position());
                     w.game_seconds(1.0);
                     EXPECT_NEAR(glm::distance(camera.position(), target.position()) - before, 2.f, 0.05f);
                     // That makes 7.5 + 1 + 10 = 18.5 s, beyond the 17.9 s.
                     w.game_seconds(10.0);  // past its timetable (17.9 s)
                     EXPECT_FALSE(croco.backing() || croco.closing_in());
                   }},
        CameraCase{"AnimalShootCameraNeverLooksPastItsThirdTarget",
                   [](BehaviourWorld& w, GameObject& camera, GameObject& target) {
                     // The three targets lie behind, beside and ahead of the camera, so the final
                     // aim check can pass only for the third one.
                     GameObject& first = w.object("First");
                     first.set_position({0.f, 0.f, -200.f});
                     GameObject& second = w.object("Second");
                     second.set_position({50.f, 0.f, 0.f});
                     target.set_position({0.f, 0.f, 200.f});
                     camera.add_component<game::AnimalShootCamera>().targets = {&first, &second, &target};
                     // Begins switched off, so both its appearance and its later disappearance can
                     // be seen.
                     w.object("Bullet", &camera).set_active(false);
                   },
                   [](BehaviourWorld& w, GameObject& camera, GameObject&) {
                     auto& shot = *camera.get_component<game::AnimalShootCamera>();
                     w.game_seconds(9.0);
                     // With three targets, 2 is the last valid index. The same value is expected
                     // after 20 more seconds, which shows that the count does not run on past the
                     // list.
                     EXPECT_EQ(shot.count(), 2);
                     EXPECT_FLOAT_EQ(shot.speed(), 19.565f);
                     EXPECT_TRUE(camera.find_child("Bullet")->active_self());
                     w.game_seconds(20.0);
                     EXPECT_EQ(shot.count(), 2);
                     EXPECT_FALSE(camera.find_child("Bullet")->active_self());
                   }}),
    CaseName());

// ---------------------------------------------------------------------------
// What the scene data may leave out.

TEST(JungleSceneData, CompleteOnASwitchedOffSceneSchedulesNothing) {
  BehaviourWorld w;
  GameObject& scene = w.object("Scene");
  GameObject& cam1 = w.object("Cam1", &scene);
  GameObject& cam2 = w.object("Cam2", &scene);
  cam2.set_active(false);
  auto& bear = scene.add_component<game::BearAccidentScene>();
  bear.cam1 = &cam1;
  bear.cam2 = &cam2;
  GameObject& panel = w.object("Panel");
  panel.set_active(false);
  // The scene gets its start in this frame while still active; otherwise switching it on later
  // would be its first start and could schedule the cut by itself.
  w.frames(1);
  scene.set_active(false);
  bear.Complete();
  scene.set_active(true);  // started already: nothing is scheduled again
  w.game_seconds(5.0);
  EXPECT_FALSE(cam2.active_self()) << "the camera cut came after the scene was switched off";
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

// `parent_active` is the tree's state at the moment Fall is called, and `has_blood` decides
// whether the man gets a "blood" child at all.
struct FallCase {
  std::string name;
  bool parent_active;
  bool has_blood;
};
void PrintTo(const FallCase& c, std::ostream* out) { *out << c.name; }

// Each case builds its own world in the test body, so nothing carries over between them.
class ManFall : public testing::TestWithParam<FallCase> {};

TEST_P(ManFall, SetsFallShowsTheBloodThereIsAndNeedsNoManager) {
  const FallCase& c = GetParam();
  BehaviourWorld w;
  GameObject& tree = w.object("Tree");
  GameObject& man = w.object("Man", &tree);
  man.add_component<engine::Animator>().controller = "Flags";
  auto& things = man.add_component<game::ManThings>();
  GameObject* blood = c.has_blood ? &w.object("blood", &man) : nullptr;
  if (blood) blood->set_active(false);
  // The tree is still active here in every case, so the man has started before the tree may be
  // switched off.
  w.frames(1);
  tree.set_active(c.parent_active);
  things.Fall();
  EXPECT_TRUE(man.get_component<engine::Animator>()->get_bool("Fall"));
  // active_self is asked, not the state in the hierarchy: under a switched-off tree the blood is
  // marked active yet does not show.
  if (blood) {
    EXPECT_TRUE(blood->active_self());
  }
  // Switched on again, so that whatever Fall left pending gets its chance to run during the next 2
  // s and to report an error.
  tree.set_active(true);
  w.game_seconds(2.0);  // the panel, without a manager in the scene, is nothing
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

INSTANTIATE_TEST_SUITE_P(Jungle, ManFall,
                         testing::Values(FallCase{"InTheTree", true, true}, FallCase{"WithoutBlood", true, false},
                                         FallCase{"TreeSwitchedOff", false, true}),
                         CaseName());

// The tag "Dead" decides the outcome: once the decision time has passed, Death is set, Run is not,
// and the agent stays off even though a destination is given.
TEST(JungleSceneData, ADeadBystanderWithoutBloodStillLiesDead) {
  BehaviourWorld w;
  GameObject& civilian = w.object("Civilian");
  civilian.set_tag("Dead");
  civilian.add_component<engine::Animator>().controller = "Flags";
  civilian.add_component<engine::NavAgent>().set_enabled(false);
  auto& decide = civilian.add_component<game::SetCivillianDestination>();
  decide.dest = &w.object("Away");
  w.frames(1);
  // The extra 0.1 s carries the clock safely over the decision moment, and using the constant
  // keeps the test right if the delay changes.
  w.game_seconds(game::SetCivillianDestination::kDecideAfterS + 0.1);
  EXPECT_TRUE(civilian.get_component<engine::Animator>()->get_bool("Death"));
  EXPECT_FALSE(civilian.get_component<engine::Animator>()->get_bool("Run"));
  EXPECT_FALSE(civilian.get_component<engine::NavAgent>()->enabled());
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

// The hero entering the tiger's trigger starts the flight: the tiger's box goes off, its agent
// comes on, and the destination becomes the first entry of the list.
TEST(JungleSceneData, TheFleeingTigerHeadsForItsFirstPointOnly) {
  BehaviourWorld w;
  GameObject& first = w.object("Lair");
  first.set_position({0.f, 0.f, 30.f});
  GameObject& other = w.object("Elsewhere");
  // Both points are 30 m from the tiger at the origin, so distance cannot explain the choice; only
  // the order in destinationPoints can.
  other.set_position({-30.f, 0.f, 0.f});
  GameObject& tiger = w.object("Tiger");
  tiger.add_component<engine::ClipPlayer>().clips = {"Run"};
  tiger.get_component<engine::ClipPlayer>()->clip_files = {{"Run", "Still"}};
  auto& box = tiger.add_component<engine::BoxCollider>();
  auto& agent = tiger.add_component<engine::NavAgent>();
  // Off at first, so that the check after the trigger shows the escape switching it on.
  agent.set_enabled(false);
  tiger.add_component<game::TigerEscape>().destinationPoints = {&first, &other};
  GameObject& hero = w.object("Hero");
  hero.set_tag("Player");
  auto& hero_body = hero.add_component<engine::CapsuleCollider>();
  w.frames(1);
  tiger.get_component<game::TigerEscape>()->on_trigger_enter(hero_body);
  EXPECT_FALSE(box.enabled());
  EXPECT_TRUE(agent.enabled());
  // Gives the escape time to hand its destination to the agent before it is read.
  w.frames(2);
  EXPECT_TRUE(near(agent.destination(), first.position()));
}

}  // namespace
}  // namespace rh_test
