// Animator: transitions on flags and integers, any-state transitions, exit
// times, jumping to a state, layer weights, root motion, parameters kept
// while inactive and unknown names.
#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/anim/anim_test_world.h"

namespace rh_test {
namespace {

using engine::Animator;
using engine::Vec3;

// ---------------------------------------------------------------------------
// Transitions on parameters

constexpr const char* kHeroController = R"(
parameters:
  Pull: false
  CheckUp: 0
layers:
  - name: Base
    states:
      - name: Idle
        transitions:
          - {to: Pull, when: [Pull]}
          - {to: Sit, when: [CheckUp == 1]}
          - {to: Pump, when: [CheckUp > 1, CheckUp < 3]}
          - {to: Released, when: [CheckUp == 3]}
          - {to: Below, when: [CheckUp < 0]}
      - name: Pull
        transitions: [{to: Idle, when: [not Pull]}]
      - name: Sit
        transitions: [{to: Idle, when: [CheckUp != 1]}]
      - name: Pump
      - name: Released
      - name: Below
)";

constexpr const char* kHeroScene = R"(
objects:
  - name: Hero
    components: [{type: Animator, controller: Hero}]
)";

// One parameter change. With `flag` set, `value` is read as a bool: {"Pull", true, 0} clears Pull.
struct Step {
  const char* parameter;
  bool flag;  // set_bool, else set_integer
  int value;
};

struct TransitionCase {
  const char* name;
  std::vector<Step> steps;  // one frame after each
  const char* state;
};
// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// TransitionCase; without it a failing case is printed as raw bytes.
void PrintTo(const TransitionCase& c, std::ostream* out) { *out << c.name; }

class AnimAnimatorTransitions : public testing::TestWithParam<TransitionCase> {};

// Idle's transitions are tried in the order written. With CheckUp 2 the first two fail (Pull is
// false, 2 is not 1), then 2 > 1 and 2 < 3 both hold and Pump is entered; with 4 none holds and
// Idle stays.
TEST_P(AnimAnimatorTransitions, FollowTheFirstTransitionWhoseConditionsHold) {
  const TransitionCase& c = GetParam();
  AnimWorld a;
  a.controller("Hero", kHeroController);
  a.load(kHeroScene);
  Animator& hero = a.animator("Hero");
  // With the defaults, Pull false and CheckUp 0, no transition out of Idle holds, so the steps
  // start from Idle.
  a.w.frames(1);
  for (const Step& s : c.steps) {
    if (s.flag) hero.set_bool(s.parameter, s.value != 0);
    else hero.set_integer(s.parameter, s.value);
    // Each step needs its own frame. Set and cleared within one frame, Pull would never take the
    // machine out of Idle, and FlagSetThenCleared would pass without trying the way back.
    a.w.frames(1);
  }
  EXPECT_EQ(hero.current_state(), c.state);
  // front() is evaluated only when the check fails, so it isn't called on an empty list.
  EXPECT_TRUE(a.w.errors().empty()) << a.w.errors().front();
}

// The lambda makes the case name part of the test name, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    AnimParameters, AnimAnimatorTransitions,
    testing::Values(TransitionCase{"StartsInTheEntryState", {}, "Idle"},
                    TransitionCase{"FlagSet", {{"Pull", true, 1}}, "Pull"},
                    TransitionCase{"FlagSetThenCleared", {{"Pull", true, 1}, {"Pull", true, 0}}, "Idle"},
                    TransitionCase{"IntegerEquals", {{"CheckUp", false, 1}}, "Sit"},
                    TransitionCase{"IntegerBetween", {{"CheckUp", false, 2}}, "Pump"},
                    TransitionCase{"IntegerEqualsAnother", {{"CheckUp", false, 3}}, "Released"},
                    TransitionCase{"IntegerLess", {{"CheckUp", false, -1}}, "Below"},
                    TransitionCase{"IntegerMatchingNothing", {{"CheckUp", false, 4}}, "Idle"},
                    TransitionCase{"IntegerNotEqualsLeaves", {{"CheckUp", false, 1}, {"CheckUp", false, 0}}, "Idle"}),
    [](const testing::TestParamInfo<TransitionCase>& info) { return std::string(info.param.name); });

TEST(AnimAnimator, AParameterSetInUpdateIsSeenTheSameFrame) {
  AnimWorld a;
  a.controller("Hero", kHeroController);
  a.load(R"(
objects:
  - name: Hero
    components: [{type: Animator, controller: Hero}, {type: Recorder}]
)");
  Animator& hero = a.animator("Hero");
  // The hook runs in the object's update and there is just one frame, so Pull is reached only if
  // the animation pass comes after the updates.
  a.w.journal.on("Hero:update", [&hero](Recorder&) { hero.set_bool("Pull", true); });
  a.w.frames(1);
  EXPECT_EQ(hero.current_state(), "Pull");
}

// ---------------------------------------------------------------------------
// Any state

constexpr const char* kJumpController = R"(
parameters: {Walk: false, Jump: false}
layers:
  - states:
      - name: Idle
        transitions: [{to: Walk, when: [Walk]}]
      - name: Walk
        transitions: [{to: Idle, when: [not Walk]}]
      - name: Jump
        transitions: [{to: Idle, when: [not Jump]}]
    any_state:
      - {to: Jump, when: [Jump]}
)";

TEST(AnimAnimator, AnyStateTransitionsLeaveWhicheverStatePlays) {
  for (bool walking : {false, true}) {
    AnimWorld a;
    a.controller("Jumper", kJumpController);
    a.load("objects: [{name: Hero, components: [{type: Animator, controller: Jumper}]}]");
    Animator& hero = a.animator("Hero");
    hero.set_bool("Walk", walking);
    a.w.frames(1);
    // ASSERT, because a jump from the wrong state would say nothing about any_state.
    ASSERT_EQ(hero.current_state(), walking ? "Walk" : "Idle");
    hero.set_bool("Jump", true);
    a.w.frames(1);
    EXPECT_EQ(hero.current_state(), "Jump") << (walking ? "from Walk" : "from Idle");
  }
}

// Jump stays true for the whole test, so the any-state condition holds in every frame. Entering
// Jump again each time would keep normalized_time near 0 instead of letting it reach 0.5.
TEST(AnimAnimator, AnAnyStateTransitionDoesNotRestartTheStateItLeadsTo) {
  AnimWorld a;
  a.controller("Jumper", kJumpController);
  a.load("objects: [{name: Hero, components: [{type: Animator, controller: Jumper}]}]");
  Animator& hero = a.animator("Hero");
  hero.set_bool("Jump", true);
  a.w.frames(1);
  a.w.game_seconds(0.5);
  EXPECT_EQ(hero.current_state(), "Jump");
  EXPECT_NEAR(hero.normalized_time(), 0.5f, 0.02f);  // a state without a clip counts one second
}

// ---------------------------------------------------------------------------
// Exit time

struct ExitCase {
  const char* name;
  bool loop;
  // In plays of the clip, which lasts 1 s here, so the numbers are also seconds.
  float exit_time;
  double go_at;  // seconds into the state when Go is set; < 0: never (no condition)
  // seconds until Done is current; < 0: not within the 3 s run
  double leaves_after;
};

TEST(AnimAnimatorTable, ExitTimeWaitsForThePlayTimeToPassIt) {
  // An exit time up to 1 comes round in each loop: with Go set at 0.7 the one at 0.5 is missed and
  // 1.5 is the next. One above 1 is passed only once: 1.5 is gone when Go comes at 1.7, and 2.5
  // doesn't count.
  const ExitCase cases[] = {
      {"the end of a clip that stops", false, 1.f, -1.0, 1.0},
      {"part way", false, 0.5f, -1.0, 0.5},
      {"after two loops", true, 2.f, -1.0, 2.0},
      {"condition already true: at the exit time", true, 0.5f, 0.0, 0.5},
      {"condition late: the next loop's exit time", true, 0.5f, 0.7, 1.5},
      {"condition late, exit time above 1: never", true, 1.5f, 1.7, -1.0},
  };
  for (const ExitCase& c : cases) {
    AnimWorld a;
    // A single key, so nothing moves: the clip is here for its length and its loop setting.
    a.clip("Wave", std::string("length: 1\nloop: ") + (c.loop ? "true" : "false") +
                       "\ntracks: [{position: [{t: 0, v: [0, 0, 0]}]}]\n");
    const std::string when = c.go_at >= 0.0 ? "when: [Go], " : "";
    a.controller("Waver",
                 "parameters: {Go: false}\nlayers:\n  - states:\n      - name: Waving\n        clip: Wave\n"
                 "        transitions: [{to: Done, " +
                     when + "exit_time: " + std::to_string(c.exit_time) + "}]\n      - name: Done\n");
    a.load("objects: [{name: Hero, components: [{type: Animator, controller: Waver}]}]");
    Animator& hero = a.animator("Hero");
    // 3 s is past the latest expected exit, 2.0 s, and past 2.5 s, where an exit time of 1.5 would
    // come round if it repeated.
    const int total = a.w.frames_for(3.0);
    int left_at = -1;
    for (int frame = 1; frame <= total && left_at < 0; ++frame) {
      // Go is set just before the frame that follows go_at seconds of play; for 0.0 that is frame
      // 1.
      if (c.go_at >= 0.0 && frame == a.w.frames_for(c.go_at) + 1) hero.set_bool("Go", true);
      a.w.frames(1);
      if (hero.current_state() == "Done") left_at = frame;
    }
    if (c.leaves_after < 0.0) {
      EXPECT_EQ(left_at, -1) << c.name;
    } else {
      EXPECT_NEAR(left_at, a.w.frames_for(c.leaves_after), 1) << c.name;
    }
  }
}

// ---------------------------------------------------------------------------
// play(state)

TEST(AnimAnimator, PlayJumpsToAStateAtOnce) {
  AnimWorld a;
  a.controller("Hero", kHeroController);
  a.load(kHeroScene);
  Animator& hero = a.animator("Hero");
  hero.play("Pump");
  EXPECT_EQ(hero.current_state(), "Pump");  // before any frame
  a.w.game_seconds(0.5);
  hero.play("Pump");  // already there: goes on
  // Pump has no clip and counts one second, so 0.5 s of play reads 0.5; a restart by the second
  // play would read 0.
  EXPECT_NEAR(hero.normalized_time(), 0.5f, 0.02f);
  hero.play("Pump", 0, 0.f);  // restarted on request
  EXPECT_FLOAT_EQ(hero.normalized_time(), 0.f);
  hero.play("Idle");
  a.w.frames(1);
  EXPECT_EQ(hero.current_state(), "Idle");  // and the machine runs on from there
}

TEST(AnimAnimator, AnUnknownStateOrLayerLogsOnce) {
  AnimWorld a;
  a.controller("Hero", kHeroController);
  a.load(kHeroScene);
  Animator& hero = a.animator("Hero");
  hero.play("Fly");
  hero.play("Fly");
  // Idle exists, so only the layer is wrong: the controller has a single one, index 0.
  hero.play("Idle", 3);
  hero.play("Idle", 3);
  EXPECT_EQ(a.errors_with("Animator on 'Hero': no state 'Fly'"), 1u);
  EXPECT_EQ(a.errors_with("no layer 3"), 1u);
  // No frame has run: the entry state is current once the scene is loaded, and the failed plays
  // don't move it.
  EXPECT_EQ(hero.current_state(), "Idle");
}

// ---------------------------------------------------------------------------
// Layers

constexpr const char* kLayeredController = R"(
layers:
  - name: Legs
    states: [{name: Low, clip: ArmLow}]
  - name: Arms
    weight: 0
    states: [{name: High, clip: ArmHigh}]
)";

// x is the local x of Arm expected when Legs has weight `base` and Arms has weight `upper`.
struct WeightCase {
  const char* name;
  float base, upper;
  float x;
};

// Each layer moves the result so far towards its own pose by its weight, starting from the rest
// pose: x = 4, then x += (0 - x) * base, then x += (2 - x) * upper. Base 1 and upper 0.5 give 4,
// 0, 1; base 0.5 and upper 0 give 4, 2, 2.
TEST(AnimAnimatorTable, EachLayerIsMixedOverTheOnesBeforeByItsWeight) {
  const WeightCase cases[] = {
      {"base only", 1.f, 0.f, 0.f},
      {"upper half", 1.f, 0.5f, 1.f},
      {"upper full", 1.f, 1.f, 2.f},
      {"nothing: the rest pose", 0.f, 0.f, 4.f},
      {"base half over the rest", 0.5f, 0.f, 2.f},
  };
  for (const WeightCase& c : cases) {
    AnimWorld a;
    // One key a clip keeps each pose constant, so x depends on the weights and not on the play
    // time.
    a.clip("ArmLow", "length: 1\ntracks: [{path: Arm, position: [{t: 0, v: [0, 0, 0]}]}]\n");
    a.clip("ArmHigh", "length: 1\ntracks: [{path: Arm, position: [{t: 0, v: [2, 0, 0]}]}]\n");
    a.controller("Layered", kLayeredController);
    a.load(R"(
objects:
  - name: Hero
    components: [{type: Animator, controller: Layered}]
    children: [{name: Arm, position: [4, 0, 0]}]
)");
    Animator& hero = a.animator("Hero");
    EXPECT_FLOAT_EQ(hero.layer_weight(1), 0.f) << "the controller's weight";
    hero.set_layer_weight(0, c.base);
    hero.set_layer_weight(1, c.upper);
    a.w.frames(2);
    EXPECT_NEAR(a.w.object("Arm").local_position().x, c.x, 1e-4f) << c.name;
    EXPECT_FLOAT_EQ(hero.layer_weight(1), c.upper) << c.name;
  }
}

TEST(AnimAnimator, ACrossFadeBlendsFromTheOldStateToTheNew) {
  AnimWorld a;
  a.clip("ArmLow", "length: 1\ntracks: [{path: Arm, position: [{t: 0, v: [0, 0, 0]}]}]\n");
  a.clip("ArmHigh", "length: 1\ntracks: [{path: Arm, position: [{t: 0, v: [2, 0, 0]}]}]\n");
  a.controller("Fader", R"(
parameters: {Up: false}
layers:
  - states:
      - {name: Low, clip: ArmLow, transitions: [{to: High, when: [Up], duration: 0.5}]}
      - {name: High, clip: ArmHigh}
)");
  // The rest pose differs from both states, so each state's share shows.
  a.load(
      "objects: [{name: Hero, components: [{type: Animator, controller: Fader}], "
      "children: [{name: Arm, position: [4, 0, 0]}]}]");
  Animator& hero = a.animator("Hero");
  hero.set_bool("Up", true);
  a.w.frames(1);
  // The new state is the current one from the start of the fade, not from its end.
  EXPECT_EQ(hero.current_state(), "High");
  EXPECT_TRUE(hero.in_transition());
  a.w.game_seconds(0.25);
  // Halfway through the 0.5 s fade: 0 * 0.5 + 2 * 0.5 = 1. A share of the rest pose at 4 would
  // push x higher.
  EXPECT_NEAR(a.w.object("Arm").local_position().x, 1.f, 0.05f);
  a.w.game_seconds(0.5);
  EXPECT_FALSE(hero.in_transition());
  EXPECT_NEAR(a.w.object("Arm").local_position().x, 2.f, 1e-4f);
}

// ---------------------------------------------------------------------------
// Root motion

struct RootCase {
  const char* name;
  bool root_motion;
  float yaw;
  double seconds;
  Vec3 object, hips;
};

TEST(AnimAnimatorTable, RootMotionMovesTheObjectInsteadOfTheRootBone) {
  // Hips moves 1.98 along z in 0.99 s, which is 2 m/s. In 1.5 s that is 1.98 + 0.51 * 2 = 3, so
  // the jump back to the first key must not pull the object back. At yaw 90 the clip's z points
  // along the world's x, and 0.5 s gives (1, 0, 0). The height of 1 stays on Hips in each case.
  const RootCase cases[] = {
      {"off: the bone moves", false, 0.f, 0.5, Vec3(0, 0, 0), Vec3(0, 1, 1)},
      {"on: the object moves, the bone stays", true, 0.f, 0.5, Vec3(0, 0, 1), Vec3(0, 1, 0)},
      {"on, across a loop", true, 0.f, 1.5, Vec3(0, 0, 3), Vec3(0, 1, 0)},
      {"on, along the object's facing", true, 90.f, 0.5, Vec3(1, 0, 0), Vec3(0, 1, 0)},
  };
  for (const RootCase& c : cases) {
    AnimWorld a;
    a.clip("Walk", R"(
length: 0.99
loop: true
tracks:
  - path: Hips
    position: [{t: 0, v: [0, 1, 0]}, {t: 0.99, v: [0, 1, 1.98]}]
)");
    a.controller("Walker", "layers: [{states: [{name: Walking, clip: Walk}]}]\n");
    a.load(std::string(R"(
objects:
  - name: Figure
    rotation: [0, )") +
           std::to_string(c.yaw) + R"(, 0]
    components:
      - {type: Animator, controller: Walker, root_bone: Hips, apply_root_motion: )" +
           (c.root_motion ? "true" : "false") + R"(}
    children: [{name: Hips, position: [0, 1, 0]}]
)");
    a.w.game_seconds(c.seconds);  // 2 m/s; a loop ends inside a frame, not on its edge
    const Vec3 object = a.w.object("Figure").position();
    const Vec3 hips = a.w.object("Hips").local_position();
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(object[i], c.object[i], 2e-3f) << c.name << " object axis " << i;
      EXPECT_NEAR(hips[i], c.hips[i], 2e-3f) << c.name << " hips axis " << i;
    }
  }
}

// ---------------------------------------------------------------------------
// Events from a state's clip

TEST(AnimAnimator, AStateClipRunsItsEventsOnTheAnimatedObject) {
  AnimWorld a;
  a.clip("Shoot", "length: 1\nloop: true\nevents: [{t: 0.5, component: Recorder, op: Ping}]\n");
  a.controller("Gunman", "layers: [{states: [{name: Shooting, clip: Shoot}]}]\n");
  a.load("objects: [{name: Gunman, components: [{type: Animator, controller: Gunman}, {type: Recorder}]}]");
  // The event is due at 0.5, 1.5 and 2.5 s, once in each loop, so 2.6 s of play runs it three
  // times and stops well before 3.5.
  a.w.game_seconds(2.6);
  const Entries& e = a.w.journal.entries;
  EXPECT_EQ(std::count(e.begin(), e.end(), "Gunman:Ping"), 3);
}

// ---------------------------------------------------------------------------
// Parameters

TEST(AnimAnimator, ParametersStartAtTheirDefaults) {
  AnimWorld a;
  // true and 7 differ from the false and 0 that a failed lookup gives, so the reads below show the
  // YAML's values, and before any frame has run.
  a.controller("Defaults", "parameters: {Open: true, Count: 7}\nlayers: [{states: [{name: S}]}]\n");
  a.load("objects: [{name: Door, components: [{type: Animator, controller: Defaults}]}]");
  Animator& door = a.animator("Door");
  EXPECT_TRUE(door.get_bool("Open"));
  EXPECT_EQ(door.get_integer("Count"), 7);
}

TEST(AnimAnimator, ParametersSetWhileInactiveAreKeptAndActedOn) {
  AnimWorld a;
  a.controller("Hero", kHeroController);
  a.load(R"(
objects:
  - name: Hero
    active: false
    components: [{type: Animator, controller: Hero}]
)");
  Animator& hero = a.animator("Hero");
  hero.set_bool("Pull", true);
  // 2 also fits Idle's way to Pump, but the one to Pull is listed first and wins once the object
  // is active.
  hero.set_integer("CheckUp", 2);
  a.w.frames(3);
  EXPECT_TRUE(hero.get_bool("Pull"));
  EXPECT_EQ(hero.get_integer("CheckUp"), 2);
  EXPECT_EQ(hero.current_state(), "Idle");  // nothing runs while inactive
  a.w.object("Hero").set_active(true);
  a.w.frames(1);
  EXPECT_EQ(hero.current_state(), "Pull");
  a.w.object("Hero").set_active(false);
  hero.set_bool("Pull", false);
  // No frame runs between the switches. Pull is false by default too, so it is CheckUp, still 2
  // and not 0, that shows reactivation doesn't reset the parameters.
  a.w.object("Hero").set_active(true);
  EXPECT_FALSE(hero.get_bool("Pull"));
  EXPECT_EQ(hero.get_integer("CheckUp"), 2);
}

TEST(AnimAnimator, AnUnknownParameterLogsOneLineAndChangesNothing) {
  AnimWorld a;
  a.controller("Hero", kHeroController);
  a.load(kHeroScene);
  Animator& hero = a.animator("Hero");
  hero.set_bool("Pul", true);
  hero.set_bool("Pul", true);
  EXPECT_FALSE(hero.get_bool("Pul"));
  hero.set_integer("Pull", 2);  // a flag, set as an integer
  EXPECT_EQ(hero.get_integer("Pull"), 0);
  // Gives a wrongly set Pull the chance to leave Idle.
  a.w.frames(3);
  EXPECT_EQ(a.errors_with("Animator on 'Hero': no parameter 'Pul'"), 1u);
  EXPECT_EQ(a.errors_with("Animator on 'Hero': parameter 'Pull' is a flag, not an integer"), 1u);
  // Five wrong calls, reads included, leave two lines: one for each parameter name.
  EXPECT_EQ(a.w.errors().size(), 2u);
  EXPECT_FALSE(hero.get_bool("Pull"));
  EXPECT_EQ(hero.current_state(), "Idle");
}

TEST(AnimAnimator, AMissingControllerLogsOnceAndTheAnimatorStaysStill) {
  AnimWorld a;
  // AnimWorld::load fails the test on any problem it gets, so an unknown controller must not be a
  // load problem; it shows up as a logged line instead.
  a.load("objects: [{name: Hero, components: [{type: Animator, controller: Nowhere}]}]");
  Animator& hero = a.animator("Hero");
  // There is no controller to declare Pull, yet this must not add a line of its own: the total
  // below stays 1.
  hero.set_bool("Pull", true);
  a.w.frames(3);
  EXPECT_EQ(hero.current_state(), "");
  EXPECT_EQ(a.errors_with("no animator controller 'Nowhere'"), 1u);
  EXPECT_EQ(a.w.errors().size(), 1u);
}

}  // namespace
}  // namespace rh_test
