// The lifecycle contract: which hooks run, in which order, at a scene load,
// at run time and at the start point.
#include <gtest/gtest.h>

#include "tests/support/test_world.h"

namespace rh_test {
namespace {

using engine::GameObject;

// A parent with one child and a sibling root, all recording.
constexpr const char* kFamily = R"(
objects:
  - name: P
    components: [{type: Recorder}]
    children:
      - name: C
        components: [{type: Recorder}]
  - name: S
    components: [{type: Recorder}]
)";

// ---------------------------------------------------------------------------
// Scene load: every object first, then all wakes in file order, then all enables.

struct LoadCase {
  std::string name;
  std::string yaml;
  // Runs before the load because the load itself runs the wakes; an action installed afterwards
  // would miss them. Rows without one pass nullptr, which gives an empty function.
  std::function<void(TestWorld&)> arrange;  // actions to install before the load
  Entries expected;
};
void PrintTo(const LoadCase& c, std::ostream* out) { *out << c.name; }

class SceneLoadOrder : public testing::TestWithParam<LoadCase> {};

// Loads the scene without stepping a frame, so the journal holds wakes and enables but no starts.
// The whole list is compared: a hook too many fails just as a missing one does.
TEST_P(SceneLoadOrder, RunsHooksInContractOrder) {
  const LoadCase& c = GetParam();
  TestWorld w;
  if (c.arrange) c.arrange(w);
  ASSERT_TRUE(w.load(c.yaml).empty());
  EXPECT_EQ(w.take(), c.expected);
}

// In the first row the child C wakes between P and S, which is file order with children right
// after their parent, and no enable comes before the last wake. The next rows separate the two
// flags: a disabled component still wakes, while a component on an inactive object, or under one,
// gets neither hook.
INSTANTIATE_TEST_SUITE_P(
    Lifecycle, SceneLoadOrder,
    testing::Values(
        LoadCase{"AllWakesBeforeAllEnables", kFamily, nullptr,
                 {"P:on_wake", "C:on_wake", "S:on_wake", "P:on_enable", "C:on_enable", "S:on_enable"}},
        LoadCase{"DisabledComponentWakesButIsNotEnabled", R"(
objects:
  - {name: P, components: [{type: Recorder, enabled: false}]}
  - {name: S, components: [{type: Recorder}]}
)",
                 nullptr, {"P:on_wake", "S:on_wake", "S:on_enable"}},
        LoadCase{"InactiveObjectAndItsChildrenStayAsleep", R"(
objects:
  - name: P
    active: false
    components: [{type: Recorder}]
    children: [{name: C, components: [{type: Recorder}]}]
  - {name: S, components: [{type: Recorder}]}
)",
                 nullptr, {"S:on_wake", "S:on_enable"}},
        LoadCase{"InactiveChildOfActiveParentStaysAsleep", R"(
objects:
  - name: P
    components: [{type: Recorder}]
    children: [{name: C, active: false, components: [{type: Recorder}]}]
)",
                 nullptr, {"P:on_wake", "P:on_enable"}},
        LoadCase{"FirstWakeSeesEveryObjectOfTheFile", kFamily,
                 [](TestWorld& w) {
                   w.journal.on("P:on_wake", [](Recorder& r) {
                     // P is the first to wake, and S is the last object in the file. If objects
                     // were created and woken one at a time, S would not be found yet and the note
                     // would read "misses some".
                     r.note(r.world().find("S") && r.world().find("P/C") ? "sees all" : "misses some");
                   });
                 },
                 {"P:on_wake", "P:sees all", "C:on_wake", "S:on_wake", "P:on_enable", "C:on_enable",
                  "S:on_enable"}}),
    CaseName{});

// ---------------------------------------------------------------------------
// Run time: activation, enabling, creation, instantiation and destruction.

struct RuntimeCase {
  std::string name;
  std::string yaml;
  // The frame before it uses up the pending starts, so hooks recorded afterwards come from this
  // action alone.
  std::function<void(TestWorld&)> act;  // runs after the load and one frame
  Entries expected;
};
void PrintTo(const RuntimeCase& c, std::ostream* out) { *out << c.name; }

class RuntimeOrder : public testing::TestWithParam<RuntimeCase> {};

// Loads, steps one frame, throws away what was recorded so far, then acts. No frame follows the
// action, so what is expected must happen inside the calls it makes.
TEST_P(RuntimeOrder, RunsHooksInContractOrder) {
  const RuntimeCase& c = GetParam();
  TestWorld w;
  ASSERT_TRUE(w.load(c.yaml).empty());
  w.frames(1);
  // Removes the wakes, enables and starts of the load; the expected lists would otherwise have to
  // repeat them.
  w.take();
  c.act(w);
  EXPECT_EQ(w.take(), c.expected);
}

// Only P carries the inactive flag. C is active by itself and sleeps because of its parent, so
// activating P is enough to wake both.
constexpr const char* kSleepingFamily = R"(
objects:
  - name: P
    active: false
    components: [{type: Recorder}]
    children: [{name: C, components: [{type: Recorder}]}]
)";

// Hooks over a subtree run in whole passes, parent before child: two wakes and then two enables on
// activation, two disables and then two destroys on destruction. A component that was never woken
// gets no destroy hook, and one that was woken but disabled gets the destroy without a disable. A
// copy follows the same rule as a loaded object: made from an inactive original, or placed under
// an inactive parent, it stays asleep.
INSTANTIATE_TEST_SUITE_P(
    Lifecycle, RuntimeOrder,
    testing::Values(
        RuntimeCase{"FirstActivationWakesSubtreeThenEnablesIt", kSleepingFamily,
                    [](TestWorld& w) { w.object("P").set_active(true); },
                    {"P:on_wake", "C:on_wake", "P:on_enable", "C:on_enable"}},
        RuntimeCase{"DeactivationDisablesSubtreeInHierarchyOrder", kFamily,
                    [](TestWorld& w) { w.object("P").set_active(false); }, {"P:on_disable", "C:on_disable"}},
        RuntimeCase{"ReactivationEnablesWithoutWakingAgain", kFamily,
                    [](TestWorld& w) {
                      w.object("P").set_active(false);
                      // The mark puts a "|" in the journal, so the expected list shows which of
                      // the two calls caused each hook.
                      w.mark();
                      w.object("P").set_active(true);
                    },
                    {"P:on_disable", "C:on_disable", "|", "P:on_enable", "C:on_enable"}},
        RuntimeCase{"DeactivationSkipsAnAlreadyInactiveChild", kFamily,
                    [](TestWorld& w) {
                      // C is switched off first and reports its disable there. When P follows, C
                      // is no longer live and must not be disabled a second time.
                      w.object("C").set_active(false);
                      w.mark();
                      w.object("P").set_active(false);
                    },
                    {"C:on_disable", "|", "P:on_disable"}},
        RuntimeCase{"ActivatingChildUnderInactiveParentRunsNothing", kSleepingFamily,
                    [](TestWorld& w) {
                      // Changes C's own flag off and on while P stays inactive. C is not active in
                      // the hierarchy at either point, so nothing may run, not even the first
                      // wake.
                      w.object("C").set_active(false);
                      w.object("C").set_active(true);
                    },
                    {}},
        RuntimeCase{"DisablingComponentDisablesOnlyIt", kFamily,
                    [](TestWorld& w) { w.recorder("P").set_enabled(false); }, {"P:on_disable"}},
        RuntimeCase{"EnablingComponentOfInactiveObjectRunsNothing", kSleepingFamily,
                    [](TestWorld& w) {
                      // The component flag can change while its object sleeps. It takes effect
                      // only when the object becomes active, so neither call records a hook.
                      w.recorder("C").set_enabled(false);
                      w.recorder("C").set_enabled(true);
                    },
                    {}},
        RuntimeCase{"EnablingComponentDisabledAtLoadDoesNotWakeAgain",
                    "objects: [{name: P, components: [{type: Recorder, enabled: false}]}]",
                    [](TestWorld& w) { w.recorder("P").set_enabled(true); }, {"P:on_enable"}},
        RuntimeCase{"ReparentingUnderInactiveParentDisables", R"(
objects:
  - {name: P, active: false}
  - {name: C, components: [{type: Recorder}]}
)",
                    [](TestWorld& w) { w.object("C").set_parent(&w.object("P")); }, {"C:on_disable"}},
        RuntimeCase{"ComponentAddedToActiveObjectWakesAndEnables", "objects: [{name: P}]",
                    [](TestWorld& w) { w.object("P").add_component<Recorder>(); }, {"P:on_wake", "P:on_enable"}},
        RuntimeCase{"ComponentAddedToInactiveObjectWaitsForActivation", "objects: [{name: P, active: false}]",
                    [](TestWorld& w) {
                      // Nothing may appear before the mark: on an inactive object the wake is put
                      // off until activation, not run when the component is added.
                      w.object("P").add_component<Recorder>();
                      w.mark();
                      w.object("P").set_active(true);
                    },
                    {"|", "P:on_wake", "P:on_enable"}},
        RuntimeCase{"CreatedObjectWakesItsComponentsAsTheyAreAdded", "objects: []",
                    [](TestWorld& w) { w.world.create_object("N").add_component<Recorder>(); },
                    {"N:on_wake", "N:on_enable"}},
        RuntimeCase{"InstantiateWakesEveryCopyThenEnablesThem", kFamily,
                    [](TestWorld& w) { w.world.instantiate(w.object("P")); },
                    {"P:on_wake", "C:on_wake", "P:on_enable", "C:on_enable"}},
        RuntimeCase{"InstantiatingInactiveOriginalRunsNothing", kSleepingFamily,
                    [](TestWorld& w) { w.world.instantiate(w.object("P")); }, {}},
        RuntimeCase{"InstantiateUnderInactiveParentRunsNothing", R"(
objects:
  - {name: Box, active: false}
  - {name: P, components: [{type: Recorder}]}
)",
                    [](TestWorld& w) { w.world.instantiate(w.object("P"), &w.object("Box")); }, {}},
        RuntimeCase{"DestroyDisablesEverythingThenDestroysEverything", kFamily,
                    [](TestWorld& w) { w.world.destroy(w.object("P")); },
                    {"P:on_disable", "C:on_disable", "P:on_destroy", "C:on_destroy"}},
        RuntimeCase{"DestroyingChildLeavesParentAlone", kFamily,
                    [](TestWorld& w) { w.world.destroy(w.object("P/C")); }, {"C:on_disable", "C:on_destroy"}},
        RuntimeCase{"DestroyingDisabledComponentOnlyDestroysIt",
                    "objects: [{name: P, components: [{type: Recorder, enabled: false}]}]",
                    [](TestWorld& w) { w.world.destroy(w.object("P")); }, {"P:on_destroy"}},
        RuntimeCase{"DestroyingNeverWokenObjectRunsNothing", kSleepingFamily,
                    [](TestWorld& w) { w.world.destroy(w.object("P")); }, {}},
        RuntimeCase{"DestroyingComponentDisablesThenDestroysIt", kFamily,
                    [](TestWorld& w) { w.world.destroy(w.recorder("P")); }, {"P:on_disable", "P:on_destroy"}},
        RuntimeCase{"DestroyTwiceRunsHooksOnce", kFamily,
                    [](TestWorld& w) {
                      // The reference is taken once and passed to both calls, so the second
                      // destroy gets the very object that is already destroyed. It must add no
                      // entries.
                      GameObject& c = w.object("P/C");
                      w.world.destroy(c);
                      w.world.destroy(c);
                    },
                    {"C:on_disable", "C:on_destroy"}}),
    CaseName{});

// ---------------------------------------------------------------------------
// The start point: on_start once, at the first start point a component is
// live at, in the order components became live.

struct StartCase {
  std::string name;
  std::string yaml;
  // Unlike the actions above, this starts before the first frame, with the starts of the load
  // still pending. It has to step frames itself for a start to happen.
  std::function<void(TestWorld&)> script;  // runs after the load; steps its own frames
  Entries expected;
};
void PrintTo(const StartCase& c, std::ostream* out) { *out << c.name; }

class StartPoint : public testing::TestWithParam<StartCase> {};

// The journal is cleared after the load but no frame is stepped, so wakes and enables are gone
// while the starts still lie ahead for the script to trigger.
TEST_P(StartPoint, StartsAsTheContractSays) {
  const StartCase& c = GetParam();
  TestWorld w;
  ASSERT_TRUE(w.load(c.yaml).empty());
  w.take();
  c.script(w);
  EXPECT_EQ(w.take(), c.expected);
}

// After the load all three are live and waiting for their start, in the order A, B, C.
constexpr const char* kThree = R"(
objects:
  - {name: A, components: [{type: Recorder}]}
  - {name: B, components: [{type: Recorder}]}
  - {name: C, components: [{type: Recorder}]}
)";
// After the load all three are awake but not live. A script can then pick the order in which they
// become live, apart from the file order.
constexpr const char* kThreeDisabled = R"(
objects:
  - {name: A, components: [{type: Recorder, enabled: false}]}
  - {name: B, components: [{type: Recorder, enabled: false}]}
  - {name: C, components: [{type: Recorder, enabled: false}]}
)";

// Notes the first update of each recorder named.
void note_first_updates(TestWorld& w, std::initializer_list<const char*> names) {
  // Updates run their actions but leave no entry of their own, so a row that cares about an update
  // has to note it. The names are turned into journal keys such as "A:update".
  for (const char* name : names)
    w.journal.on(std::string(name) + ":update", [](Recorder& r) {
      // The count already includes the update under way, so 1 means the first. Later frames add
      // nothing, which keeps the expected list the same length however many frames run.
      if (r.updates == 1) r.note("first update");
    });
}

// The starts form a queue that is filled when a component becomes live and emptied at the start
// point of a frame, ahead of the updates. The rows cover its order, additions while it is being
// emptied, components that leave it before their turn, and the rule that a component starts at
// most once.
INSTANTIATE_TEST_SUITE_P(
    Lifecycle, StartPoint,
    testing::Values(
        StartCase{"StartsInLoadOrderAtTheFirstFrame", kThree, [](TestWorld& w) { w.frames(1); },
                  {"A:on_start", "B:on_start", "C:on_start"}},
        StartCase{"StartsInTheOrderComponentsBecameLive", kThreeDisabled,
                  [](TestWorld& w) {
                    // Enabled as C, A, B, so the starts must come as C, A, B. Starting in file
                    // order would give A, B, C and fail.
                    w.recorder("C").set_enabled(true);
                    w.recorder("A").set_enabled(true);
                    w.recorder("B").set_enabled(true);
                    w.mark();
                    w.frames(1);
                  },
                  {"C:on_enable", "A:on_enable", "B:on_enable", "|", "C:on_start", "A:on_start", "B:on_start"}},
        StartCase{"StartBeforeFirstUpdate", kThree,
                  [](TestWorld& w) {
                    note_first_updates(w, {"A"});
                    // Two frames run but "first update" is expected once, after all three starts
                    // and not right after A's own.
                    w.frames(2);
                  },
                  {"A:on_start", "B:on_start", "C:on_start", "A:first update"}},
        StartCase{"ComponentMadeLiveByAStartIsStartedInTheSamePass", R"(
objects:
  - {name: A, components: [{type: Recorder}]}
  - {name: B, active: false, components: [{type: Recorder}]}
)",
                  [](TestWorld& w) {
                    // B is inactive, so finds miss it: reach it through A's field.
                    w.journal.on("A:on_start", [](Recorder& r) { r.target->set_active(true); });
                    // Installed for both, to show that B, activated during A's start, gets its
                    // first update in that same frame and after A's.
                    note_first_updates(w, {"A", "B"});
                    // Set after the load and before the first frame, so the start action finds its
                    // target. The helper reaches B even though it is inactive.
                    w.recorder("A").target = &w.object("B");
                    w.frames(1);
                  },
                  {"A:on_start", "B:on_wake", "B:on_enable", "B:on_start", "A:first update", "B:first update"}},
        StartCase{"ComponentMadeLiveByAStartJoinsTheEndOfTheQueue", R"(
objects:
  - {name: A, components: [{type: Recorder}]}
  - {name: B, components: [{type: Recorder, enabled: false}]}
  - {name: C, components: [{type: Recorder}]}
)",
                  [](TestWorld& w) {
                    // The queue holds A and C when A starts. Enabling B runs its enable hook at
                    // once but puts its start behind C, giving A, C, B although B stands before C
                    // in the file.
                    w.journal.on("A:on_start", [](Recorder& r) { r.peer->set_enabled(true); });
                    w.recorder("A").peer = &w.recorder("B");
                    w.frames(1);
                  },
                  {"A:on_start", "B:on_enable", "C:on_start", "B:on_start"}},
        StartCase{"DisabledBeforeTheStartPointGetsNoStart", kThree,
                  [](TestWorld& w) {
                    // B leaves before its turn. Three frames pass so that a start that was merely
                    // late would also be caught.
                    w.recorder("B").set_enabled(false);
                    w.frames(3);
                  },
                  {"B:on_disable", "A:on_start", "C:on_start"}},
        StartCase{"DisabledBeforeTheStartPointStartsOnceLiveAgain", kThree,
                  [](TestWorld& w) {
                    // Two frames go by without B, so its place in the first queue is gone.
                    // Becoming live again must queue it anew, and the next frame starts it.
                    w.recorder("B").set_enabled(false);
                    w.frames(2);
                    w.mark();
                    w.recorder("B").set_enabled(true);
                    w.frames(1);
                  },
                  {"B:on_disable", "A:on_start", "C:on_start", "|", "B:on_enable", "B:on_start"}},
        StartCase{"DeactivatedBeforeTheStartPointStartsOnceActiveAgain", kThree,
                  [](TestWorld& w) {
                    // The same sequence through the object's active flag instead of the
                    // component's enabled flag; the journal must be identical.
                    w.object("B").set_active(false);
                    w.frames(2);
                    w.mark();
                    w.object("B").set_active(true);
                    w.frames(1);
                  },
                  {"B:on_disable", "A:on_start", "C:on_start", "|", "B:on_enable", "B:on_start"}},
        StartCase{"DisabledAndEnabledAgainBeforeTheStartPointStartsOnce",
                  "objects: [{name: A, components: [{type: Recorder}]}]",
                  [](TestWorld& w) {
                    // A becomes live twice before the first frame, at the load and here, but may
                    // start only once. The second frame would show a start left over from a double
                    // entry.
                    w.recorder("A").set_enabled(false);
                    w.recorder("A").set_enabled(true);
                    w.frames(2);
                  },
                  {"A:on_disable", "A:on_enable", "A:on_start"}},
        StartCase{"OnStartRunsOnceWhateverHappensLater", "objects: [{name: A, components: [{type: Recorder}]}]",
                  [](TestWorld& w) {
                    // The start happens in this frame. Switching the component and then the object
                    // off and on afterwards gives only pairs of disable and enable, although a
                    // frame follows each pair.
                    w.frames(1);
                    w.recorder("A").set_enabled(false);
                    w.recorder("A").set_enabled(true);
                    w.frames(1);
                    w.object("A").set_active(false);
                    w.object("A").set_active(true);
                    w.frames(1);
                  },
                  {"A:on_start", "A:on_disable", "A:on_enable", "A:on_disable", "A:on_enable"}},
        StartCase{"BecomingLiveDuringUpdateStartsAtTheNextFrame", kThreeDisabled,
                  [](TestWorld& w) {
                    w.recorder("A").set_enabled(true);
                    w.recorder("A").peer = &w.recorder("B");
                    // Updates come after the start point, so B is enabled too late for the first
                    // frame and its start falls after the mark. In the second frame the action
                    // runs again, but B is already enabled and no further entry appears.
                    w.journal.on("A:update", [](Recorder& r) { r.peer->set_enabled(true); });
                    w.frames(1);
                    w.mark();
                    w.frames(1);
                  },
                  {"A:on_enable", "A:on_start", "B:on_enable", "|", "B:on_start"}},
        StartCase{"DestroyedBeforeTheStartPointNeverStarts", kThree,
                  [](TestWorld& w) {
                    // Destroyed while still waiting to start: B gets its disable and destroy hooks
                    // at once, and the queue must then pass over it to A and C.
                    w.world.destroy(w.object("B"));
                    w.frames(2);
                  },
                  {"B:on_disable", "B:on_destroy", "A:on_start", "C:on_start"}},
        StartCase{"StartThatDisablesItselfGetsNoUpdate", "objects: [{name: A, components: [{type: Recorder}]}]",
                  [](TestWorld& w) {
                    // A stops being live between its start and the first update of the same frame.
                    // Being live is therefore checked again before the update; otherwise "first
                    // update" would follow the disable.
                    w.journal.on("A:on_start", [](Recorder& r) { r.set_enabled(false); });
                    note_first_updates(w, {"A"});
                    w.frames(3);
                  },
                  {"A:on_start", "A:on_disable"}}),
    CaseName{});

// Frame hooks run while live and only then.
TEST(FrameHooks, RunEveryFrameWhileLiveOnly) {
  TestWorld w;
  ASSERT_TRUE(w.load(kThree).empty());
  w.frames(3);
  // B is stopped through its component and C through its object, because either flag alone must
  // end the frame hooks.
  w.recorder("B").set_enabled(false);
  w.object("C").set_active(false);
  w.frames(2);
  // A runs in all 3 + 2 = 5 frames, while B and C stay at the 3 they had reached before being
  // switched off.
  EXPECT_EQ(w.recorder("A").updates, 5);
  EXPECT_EQ(w.recorder("A").late_updates, 5);
  EXPECT_EQ(w.recorder("B").updates, 3);
  EXPECT_EQ(w.recorder("B").late_updates, 3);
  EXPECT_EQ(w.recorder("C").updates, 3);
}

}  // namespace
}  // namespace rh_test
