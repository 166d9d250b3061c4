// A missing reference (an empty handle dereferenced) or a list indexed past
// its end, inside a call the engine makes into a component: one error line
// naming object, component, operation and field; the call is abandoned and
// the game goes on.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/test_world.h"

namespace rh_test {
namespace {

using engine::GameObject;

// Hero/Arm fails; Other updates after it, so the frame is seen to go on.
constexpr const char* kScene = R"(
objects:
  - name: Hero
    children:
      - name: Arm
        components: [{type: Recorder, target: Lamp, lights: [Lamp, ~]}]
  - {name: Lamp}
  - {name: Other, components: [{type: Recorder}]}
)";

// One way for a field access to fail, with the parts of the error line that depend on it. The
// unnamed namespace keeps this type apart from the FieldCase of other test sources.
struct FieldCase {
  std::string name;
  std::function<void(Recorder&)> fail;  // runs inside Arm's update
  std::string field;                    // as the error line names it
  std::string kind;                     // the start of the error line
};
void PrintTo(const FieldCase& c, std::ostream* out) { *out << c.name; }

// The failure has already happened once when a test body starts: SetUp loads the scene, installs
// the actions and runs one frame. The bodies then look at what that frame left behind.
class FailedField : public testing::TestWithParam<FieldCase> {
 protected:
  void SetUp() override {
    // A fatal failure here makes GoogleTest skip the test body, so no test goes on with a scene
    // that didn't load.
    ASSERT_TRUE(w.load(kScene).empty());
    // The action keeps its own copy of `fail`, as it runs again in each later update of Arm.
    w.journal.on("Arm:update", [fail = GetParam().fail](Recorder& r) {
      r.note("before");
      fail(r);
      // Reached only if `fail` returns normally, so an "after" in the journal would mean that the
      // call was not abandoned.
      r.note("after");
    });
    w.journal.on("Other:update", [](Recorder& r) { r.note("updated"); });
    w.frames(1);
  }
  TestWorld w;
};

TEST_P(FailedField, LogsOneLineNamingObjectComponentOperationAndField) {
  // Exactly one, so a failure reported twice is caught as well as one not reported.
  ASSERT_EQ(w.errors().size(), 1u);
  const std::string line = w.errors()[0];
  const std::string named = "error: " + GetParam().kind +
                            ": object 'Hero/Arm', component Recorder, operation update, field " + GetParam().field;
  EXPECT_EQ(line.substr(0, named.size()), named);
  // A missing reference says no more; an index says which, after a colon.
  const std::string rest = line.substr(std::min(named.size(), line.size()));
  // Requiring the colon stops a longer field name from passing: "lights[5]" would match the prefix
  // "lights" but leave "[5]" over.
  EXPECT_TRUE(rest.empty() || rest.rfind(": ", 0) == 0) << line;
}

TEST_P(FailedField, AbandonsTheCallAndTheFrameGoesOn) {
  const Entries entries = w.take();
  // Only the last two entries count, since loading and starting may have left earlier ones. Had
  // Arm gone on, "Arm:after" would stand in place of "Arm:before".
  EXPECT_EQ(Entries(entries.end() - 2, entries.end()), (Entries{"Arm:before", "Other:updated"}));
}

TEST_P(FailedField, NextFrameRunsAndFailsAgainWithOneMoreLine) {
  // Empties the journal of the first frame's entries, so that the comparison below sees the second
  // frame alone.
  w.take();
  w.frames(1);
  EXPECT_EQ(w.take(), (Entries{"Arm:before", "Other:updated"}));
  // The error list is not emptied by take(): one line is from SetUp's frame and one from this one.
  EXPECT_EQ(w.errors().size(), 2u);
  // A failed update still counts, and the component is updated again in the next frame instead of
  // being switched off.
  EXPECT_EQ(w.recorder("Hero/Arm").updates, 2);
}

// The scene sets neither `peer` nor the target of `on_press`, so both are empty from the start.
// `lights` holds two elements, Lamp and an empty one.
INSTANTIATE_TEST_SUITE_P(
    Core, FailedField,
    testing::Values(
        FieldCase{"EmptyObjectField", [](Recorder& r) { r.peer->Ping(); }, "peer", "MissingReferenceError"},
        FieldCase{"DestroyedTarget",
                  [](Recorder& r) {
                    // The action runs again in the second frame, when Lamp is already gone; the
                    // check skips the destroying then, and `target` still fails.
                    if (GameObject* lamp = r.world().find("Lamp")) r.world().destroy(*lamp);
                    r.target->set_name("Lit");
                  },
                  "target", "MissingReferenceError"},
        FieldCase{"EmptyListElement", [](Recorder& r) { r.lights[1]->set_name("Lit"); }, "lights[1]",
                  "MissingReferenceError"},
        FieldCase{"ListElementOfADestroyedTarget",
                  [](Recorder& r) {
                    if (GameObject* lamp = r.world().find("Lamp")) r.world().destroy(*lamp);
                    r.lights[0]->set_name("Lit");
                  },
                  "lights[0]", "MissingReferenceError"},
        FieldCase{"IndexPastTheEndOfAList", [](Recorder& r) { r.lights[5]->set_name("Lit"); }, "lights",
                  "IndexOutOfRangeError"},
        FieldCase{"NegativeIndex", [](Recorder& r) { r.lights[-1]->set_name("Lit"); }, "lights",
                  "IndexOutOfRangeError"},
        FieldCase{"EmptyBindingTarget", [](Recorder& r) { r.on_press.target->set_name("Lit"); }, "on_press.target",
                  "MissingReferenceError"}),
    CaseName{});

TEST(FailedIndex, LineSaysWhichIndexAndTheListSize) {
  TestWorld w;
  ASSERT_TRUE(w.load(kScene).empty());
  w.journal.on("Arm:update", [](Recorder& r) { r.lights[5]->set_name("Lit"); });
  w.frames(1);
  ASSERT_EQ(w.errors().size(), 1u);
  // The size is 2 because the empty element counts as well.
  EXPECT_NE(w.errors()[0].find("index 5 out of range (size 2)"), std::string::npos) << w.errors()[0];
}

// ---------------------------------------------------------------------------
// The same guard around every call the engine makes into a component.

struct HookCase {
  // One kind of call from the engine into a component. The trigger gets a loaded world in which no
  // frame has run yet.
  std::string name;
  std::function<void(TestWorld&)> trigger;  // makes Arm fail inside the hook
  std::string operation;                    // as the error line names it
};
void PrintTo(const HookCase& c, std::ostream* out) { *out << c.name; }

// There is no shared SetUp: the test body makes the world itself, because the trigger has to act
// between loading and the first frame.
class FailedHook : public testing::TestWithParam<HookCase> {};

TEST_P(FailedHook, NamesTheOperationAndTheGameGoesOn) {
  TestWorld w;
  ASSERT_TRUE(w.load(kScene).empty());
  GetParam().trigger(w);
  // One second is longer than the longest wait before a failure in the table, 0.5 seconds.
  w.game_seconds(1.0);
  // A trigger must therefore make its hook fail once only, even where the hook runs in each frame.
  ASSERT_EQ(w.errors().size(), 1u);
  const std::string line = w.errors()[0];
  EXPECT_NE(line.find("object 'Hero/Arm', component Recorder, operation " + GetParam().operation + ", field peer"),
            std::string::npos)
      << line;
  // Other missed no frame, so Arm's failure cut none of them short.
  EXPECT_EQ(w.recorder("Other").updates, w.frames_for(1.0));
}

// Makes Arm fail at the moment it writes the given journal entry, which works for hooks and
// sequence segments alike. `peer` is empty, so the dereference fails before Ping is entered and
// "Ping" can be used as the entry without recursion.
void fail_on(TestWorld& w, const std::string& entry) {
  w.journal.on("Arm:" + entry, [](Recorder& r) { r.peer->Ping(); });
}

INSTANTIATE_TEST_SUITE_P(
    Core, FailedHook,
    testing::Values(
        HookCase{"OnStart", [](TestWorld& w) { fail_on(w, "on_start"); }, "on_start"},
        HookCase{"OnEnable",
                 [](TestWorld& w) {
                   fail_on(w, "on_enable");
                   // Switching the parent off and on reaches Arm below it, which is how the hook
                   // gets called.
                   w.object("Hero").set_active(false);
                   w.object("Hero").set_active(true);
                 },
                 "on_enable"},
        HookCase{"OnDisable",
                 [](TestWorld& w) {
                   fail_on(w, "on_disable");
                   w.object("Hero").set_active(false);
                 },
                 "on_disable"},
        HookCase{"LateUpdate",
                 [](TestWorld& w) {
                   w.journal.on("Arm:late_update", [](Recorder& r) {
                     // Limited to one call, as failing in each frame would log many lines where
                     // the test allows one.
                     if (r.late_updates == 1) r.peer->Ping();
                   });
                 },
                 "late_update"},
        HookCase{"FixedUpdate",
                 [](TestWorld& w) {
                   w.journal.on("Arm:fixed_update", [](Recorder& r) {
                     if (r.fixed_updates == 1) r.peer->Ping();
                   });
                 },
                 "fixed_update"},
        HookCase{"DelayedCallByMember",
                 [](TestWorld& w) {
                   fail_on(w, "Ping");
                   // The call is given as a member pointer, yet the error line has to name the
                   // method, just as when it is given by name.
                   w.recorder("Hero/Arm").call_later(&Recorder::Ping, 0.5f);
                 },
                 "Ping"},
        HookCase{"RepeatingCall",
                 [](TestWorld& w) {
                   w.journal.on("Arm:Ping", [](Recorder& r) {
                     // Cancelling has to come before the failing line, since nothing after that
                     // line runs. Without it the call would come back each 0.25 seconds and log
                     // more lines.
                     r.cancel_delayed_calls();
                     r.peer->Ping();
                   });
                   w.recorder("Hero/Arm").call_repeating(&Recorder::Ping, 0.25f, 0.25f);
                 },
                 "Ping"},
        HookCase{"DelayedCallByName",
                 [](TestWorld& w) {
                   fail_on(w, "Pong");
                   w.recorder("Hero/Arm").call_later("Pong", 0.5f);
                 },
                 "Pong"},
        HookCase{"SequenceSegment",
                 [](TestWorld& w) {
                   // "seq 1" is written after the first wait, so this failure happens in a resumed
                   // segment, during a frame.
                   fail_on(w, "seq 1");
                   Recorder& arm = w.recorder("Hero/Arm");
                   arm.start_sequence(arm.Perform(0.5f, 0.1f));
                 },
                 "sequence"},
        HookCase{"FirstSegmentOfASequence",
                 [](TestWorld& w) {
                   // "seq 0" is written inside start_sequence itself, so here the failure must be
                   // caught before that call returns to the trigger.
                   fail_on(w, "seq 0");
                   Recorder& arm = w.recorder("Hero/Arm");
                   arm.start_sequence(arm.Perform(0.5f, 0.1f));
                 },
                 "sequence"}),
    CaseName{});

TEST(FailedSequence, EndsTheSequenceButNotItsComponent) {
  TestWorld w;
  ASSERT_TRUE(w.load(kScene).empty());
  fail_on(w, "seq 1");
  Recorder& arm = w.recorder("Hero/Arm");
  arm.start_sequence(arm.Perform(0.5f, 0.1f));
  // The third segment would be due after 0.5 + 0.1 seconds, so two seconds leave ample time for a
  // sequence that wrongly went on to show itself.
  w.game_seconds(2.0);
  const Entries entries = w.take();
  EXPECT_EQ(std::count(entries.begin(), entries.end(), "Arm:seq 2"), 0);
  EXPECT_EQ(arm.updates, w.frames_for(2.0));
}

TEST(FailedDelayedCall, LaterCallsStillRun) {
  TestWorld w;
  ASSERT_TRUE(w.load(kScene).empty());
  fail_on(w, "Ping");
  Recorder& arm = w.recorder("Hero/Arm");
  arm.call_later(&Recorder::Ping, 0.2f);
  // Due at the same time as the failing Ping and queued after it, so it would be lost if one
  // failure ended the whole round of delayed calls.
  arm.call_later(&Recorder::Pong, 0.2f);
  w.game_seconds(1.0);
  const Entries entries = w.take();
  EXPECT_EQ(std::count(entries.begin(), entries.end(), "Arm:Pong"), 1);
  EXPECT_EQ(w.errors().size(), 1u);
}

}  // namespace
}  // namespace rh_test
