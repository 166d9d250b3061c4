// The object toggles, timers and effects any scene may carry, each case on a
// small fixture of its own.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "engine/render/light.h"
#include "game/scene_utils/effects.h"
#include "game/scene_utils/hand_ik.h"
#include "game/scene_utils/object_toggles.h"
#include "tests/game/jungle_scenes/behaviour_fixture.h"
#include "tests/support/test_world.h"

namespace rh_test {
namespace {

using engine::GameObject;

// A named scenario. The function gets a fresh world for each case, so scenarios can reuse object
// names such as Holder and Lamp without meeting each other's objects.
struct UtilityCase {
  std::string name;
  std::function<void(BehaviourWorld&)> run;
};
void PrintTo(const UtilityCase& c, std::ostream* out) { *out << c.name; }

class ObjectUtility : public testing::TestWithParam<UtilityCase> {};

// The check for logged errors is made here once for the whole table, so a scenario need not repeat
// it. This is what covers null entries and absent handlers, where the point is that nothing goes
// wrong.
TEST_P(ObjectUtility, BehavesAtItsEdge) {
  BehaviourWorld w;
  GetParam().run(w);
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

// Four panels are listed but just the first two may come up. The panels start active, so enabling
// the holder has to hide the others as well as show the chosen one, and disabling it has to leave
// all four hidden.
void random_panel_never_shows_a_third(BehaviourWorld& w) {
  GameObject& holder = w.object("Holder");
  holder.set_active(false);
  auto& random = holder.add_component<game::OnRandomPanel>();
  for (int i = 0; i < 4; ++i) random.panels.push_back(&w.object("Panel" + std::to_string(i)));
  std::set<int> shown;
  // Forty rounds make the final set comparison dependable: with an even pick between two panels,
  // the chance that one of them is missed every time is 2 in 2^40.
  for (int round = 0; round < 40; ++round) {
    holder.set_active(true);
    int showing = 0;
    for (int i = 0; i < 4; ++i) {
      if (!random.panels[i]->active_self()) continue;
      ++showing;
      shown.insert(i);
    }
    EXPECT_EQ(showing, 1) << "round " << round;
    holder.set_active(false);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(random.panels[i]->active_self()) << "round " << round;
  }
  EXPECT_EQ(shown, (std::set<int>{0, 1}));
}

// Lamp is kept in the opposite state to Holder. Holder is active as soon as the scene is loaded,
// so Lamp must already be off without a frame having run. The null in the list has to be skipped
// in both directions.
void off_on_objects_on_an_object_active_from_the_start(BehaviourWorld& w) {
  w.load(R"(
objects:
  - {name: Lamp}
  - {name: Holder, components: [{type: OffOnObjects, objects: [Lamp, null]}]}
)");
  GameObject& lamp = w.at("Lamp");
  GameObject& holder = w.at("Holder");
  EXPECT_FALSE(lamp.active_self()) << "switched off as soon as the holder is";
  holder.set_active(false);
  EXPECT_TRUE(lamp.active_self());
  holder.set_active(true);
  EXPECT_FALSE(lamp.active_self());
}

void on_off_and_off_objects(BehaviourWorld& w) {
  GameObject& a = w.object("A");
  a.set_active(false);
  GameObject& b = w.object("B");
  GameObject& holder = w.object("Holder");
  holder.set_active(false);
  // Both components are added while the holder is off, so their lists are filled before they are
  // first enabled.
  holder.add_component<game::OnOffObjects>().objects = {&a};
  holder.add_component<game::OffObjects>().objects = {&b};
  holder.set_active(true);
  EXPECT_TRUE(a.active_self());
  EXPECT_FALSE(b.active_self());
  // B is put back on by hand so that the next switch-off has something to disturb. OnOffObjects
  // acts in both directions, OffObjects only when enabled.
  b.set_active(true);
  holder.set_active(false);
  EXPECT_FALSE(a.active_self());
  EXPECT_TRUE(b.active_self()) << "OffObjects does nothing when switched off";
}

// With no child to release, the hit must still be counted once and the rocket hidden. The handler
// is called directly, so no physics world is needed.
void rocket_without_children(BehaviourWorld& w) {
  GameObject& rocket = w.object("Rocket");
  auto& hit = rocket.add_component<game::RocketCollision>();
  auto& wall = w.object("Wall").add_component<engine::BoxCollider>();
  w.frames(1);
  hit.on_collision_enter(wall);
  EXPECT_EQ(w.logged("Count+"), 1u);
  EXPECT_FALSE(rocket.active_self());
}

// The hit hides the rocket, and a child would vanish with it. Smoke is therefore detached, which
// keeps it active in the hierarchy, while Fins stays attached.
void rocket_lets_its_first_child_go(BehaviourWorld& w) {
  GameObject& rocket = w.object("Rocket");
  rocket.set_position({3.f, 4.f, 5.f});
  GameObject& smoke = w.object("Smoke", &rocket);
  smoke.set_local_position({0.f, 0.f, -1.f});
  w.object("Fins", &rocket);
  auto& hit = rocket.add_component<game::RocketCollision>();
  auto& wall = w.object("Wall").add_component<engine::BoxCollider>();
  w.frames(1);
  hit.on_collision_enter(wall);
  EXPECT_EQ(smoke.parent(), nullptr);
  EXPECT_TRUE(smoke.active_in_hierarchy());
  // Detaching must keep the world position: the rocket at (3, 4, 5) plus the local offset (0, 0,
  // -1) gives (3, 4, 4). If the local offset were kept instead, the smoke would jump to near the
  // origin.
  EXPECT_TRUE(near(smoke.position(), {3.f, 4.f, 4.f}));
  EXPECT_EQ(rocket.children().size(), 1u) << "only the first child goes";
}

// Level 0 is the one that hides the pillar; 1 and 4 leave it standing. The level is stored before
// the component is added, since the component reads it when it starts. Each round names its own
// objects, so an earlier pillar is not picked up again.
void pillar_by_current_level(BehaviourWorld& w) {
  for (int level : {0, 1, 4}) {
    w.set("CurrentLevel", level);
    GameObject& pillar = w.object("Pillar" + std::to_string(level));
    w.object("Course" + std::to_string(level)).add_component<game::OffPillar>().pillar = &pillar;
    w.frames(1);
    EXPECT_EQ(pillar.active_self(), level != 0) << "CurrentLevel " << level;
  }
}

// The light is on for the first half second and off after it, so 0.25 stops it lit and 0.75 stops
// it dark. Switching the object off must leave the light as it was, not force it to one state. The
// lamp is destroyed after each round so the next starts a new blink.
void blinking_light_stopped_mid_blink(BehaviourWorld& w) {
  for (const double stop_at : {0.25, 0.75}) {  // while on, while off
    GameObject& lamp = w.object("Lamp");
    auto& light = lamp.add_component<engine::Light>();
    lamp.add_component<game::LightOnOff>();
    w.game_seconds(stop_at);
    const bool lit = light.enabled();
    EXPECT_EQ(lit, stop_at < 0.5);
    lamp.set_active(false);
    w.game_seconds(2.0);
    EXPECT_EQ(light.enabled(), lit) << "stopped at " << stop_at;
    w.world.destroy(lamp);
  }
}

void off_this_counts_afresh(BehaviourWorld& w) {
  GameObject& note = w.object("Note");
  note.add_component<game::OffThis>().time = 1.f;
  w.game_seconds(0.6);
  note.set_active(false);
  note.set_active(true);
  w.game_seconds(0.6);
  EXPECT_TRUE(note.active_self()) << "the first count went off after it was dropped";
  w.game_seconds(0.5);
  EXPECT_FALSE(note.active_self());
}

// The handler sits two levels above the hand, so the search has to climb past Arm, which has none.
// Disabling the component alone, with its object still active, must also clear the flag.
void enable_ik_finds_the_nearest_handler(BehaviourWorld& w) {
  GameObject& figure = w.object("Figure");
  auto& handler = figure.add_component<game::IKHandler>();
  GameObject& arm = w.object("Arm", &figure);
  GameObject& hand = w.object("Hand", &arm);
  hand.set_active(false);
  auto& enable = hand.add_component<game::EnableIK>();
  hand.set_active(true);
  EXPECT_TRUE(handler.ikActive);
  enable.set_enabled(false);
  EXPECT_FALSE(handler.ikActive);
  GameObject& loose = w.object("Loose");
  loose.add_component<game::EnableIK>();  // no handler here or above: nothing
}

// While ikActive is set, the handler gives the animator full weight and the markers' world
// positions; clearing it must bring the weights back to 0 within a frame. Weights are checked
// crosswise, position on the left hand and rotation on the right, so both kinds and both hands are
// touched.
void ik_handler_puts_the_hands_on_the_markers(BehaviourWorld& w) {
  GameObject& figure = w.object("Figure");
  auto& animator = figure.add_component<engine::Animator>();
  animator.controller = "HandsFree";
  auto& handler = figure.add_component<game::IKHandler>();
  handler.animator = &animator;
  GameObject& left = w.object("LeftGrip");
  left.set_position({-0.3f, 1.2f, 0.5f});
  GameObject& right = w.object("RightGrip");
  right.set_position({0.3f, 1.1f, 0.5f});
  handler.leftHand = &left;
  handler.rightHand = &right;
  handler.ikActive = true;
  w.frames(2);
  EXPECT_FLOAT_EQ(animator.ik_position_weight(engine::Hand::Left), 1.f);
  EXPECT_FLOAT_EQ(animator.ik_rotation_weight(engine::Hand::Right), 1.f);
  EXPECT_TRUE(near(animator.ik_position(engine::Hand::Left), left.position()));
  EXPECT_TRUE(near(animator.ik_position(engine::Hand::Right), right.position()));
  handler.ikActive = false;
  w.frames(1);
  EXPECT_FLOAT_EQ(animator.ik_position_weight(engine::Hand::Left), 0.f);
  EXPECT_FLOAT_EQ(animator.ik_rotation_weight(engine::Hand::Right), 0.f);
}

// Half the vertical axis for 1 second moves 10 units, so full axis means 20 units a second; full
// horizontal turns 30 degrees a second. The tolerances allow for about one frame at 60 a second:
// 10/60 is 0.17 and 30/60 is 0.5.
void player_walks_and_turns_with_the_axes(BehaviourWorld& w) {
  GameObject& walker = w.object("Walker");
  walker.add_component<game::Player>();
  w.world.input().set_axis("Vertical", 0.5f);
  w.game_seconds(1.0);
  EXPECT_NEAR(walker.position().z, 10.f, 0.2f);
  // The walk is stopped before the turn, so the second half measures turning alone.
  w.world.input().set_axis("Vertical", 0.f);
  w.world.input().set_axis("Horizontal", 1.f);
  w.game_seconds(1.0);
  EXPECT_NEAR(walker.euler_angles().y, 30.f, 0.6f);
}

// The mark is set during the first frame, not when the component is added, so a load before that
// frame would not yet spare the object.
void dont_destroy_keeps_its_object(BehaviourWorld& w) {
  GameObject& music = w.object("Music");
  music.add_component<game::DontDestroy>();
  EXPECT_FALSE(music.keep_across_loads());
  w.frames(1);
  EXPECT_TRUE(music.keep_across_loads());
}

INSTANTIATE_TEST_SUITE_P(
    SceneUtilities, ObjectUtility,
    testing::Values(UtilityCase{"OnRandomPanelNeverShowsAThirdPanel", random_panel_never_shows_a_third},
                    UtilityCase{"OffOnObjectsOnAnObjectActiveFromTheStart",
                                off_on_objects_on_an_object_active_from_the_start},
                    UtilityCase{"OnOffObjectsAndOffObjects", on_off_and_off_objects},
                    UtilityCase{"RocketCollisionWithoutChildren", rocket_without_children},
                    UtilityCase{"RocketCollisionLetsItsFirstChildGo", rocket_lets_its_first_child_go},
                    UtilityCase{"OffPillarByCurrentLevel", pillar_by_current_level},
                    UtilityCase{"ABlinkingLightStoppedMidBlink", blinking_light_stopped_mid_blink},
                    UtilityCase{"OffThisCountsAfreshWhenEnabledAgain", off_this_counts_afresh},
                    UtilityCase{"EnableIKFindsTheNearestHandler", enable_ik_finds_the_nearest_handler},
                    UtilityCase{"IKHandlerPutsTheHandsOnTheMarkers", ik_handler_puts_the_hands_on_the_markers},
                    UtilityCase{"PlayerWalksAndTurnsWithTheAxes", player_walks_and_turns_with_the_axes},
                    UtilityCase{"DontDestroyKeepsItsObject", dont_destroy_keeps_its_object}),
    CaseName());

}  // namespace
}  // namespace rh_test
