// Timed sequences: coroutines owned by a component. The first segment runs
// at once; they end for good when the object stops being active, on
// stop_sequences or with the component; disabling only the component does
// not stop them.
#include <gtest/gtest.h>

#include "tests/support/test_world.h"

namespace rh_test {
namespace {

constexpr const char* kTwo = kTwoRecorders;
using SequenceCase = ScriptCase;

// A case is a script of steps on a world and the journal it must leave, in order. "|" is the entry
// that mark() writes, which shows between which steps something ran.
class Sequences : public testing::TestWithParam<SequenceCase> {};

TEST_P(Sequences, RunAsTheContractSays) { run_script_case(GetParam()); }

// Starts Perform, which writes "seq 0", waits `first` seconds, writes "seq 1", waits `second`
// seconds and writes "seq 2". With the defaults these fall at 0, 1.1 and 4.1 seconds, so a run of
// 5 seconds would show all three if nothing ended the sequence.
void start(TestWorld& w, const char* name, float first = 1.1f, float second = 3.f) {
  Recorder& r = w.recorder(name);
  r.start_sequence(r.Perform(first, second));
}

INSTANTIATE_TEST_SUITE_P(
    Core, Sequences,
    testing::Values(
        SequenceCase{"FirstSegmentRunsBeforeStartSequenceReturns",
                     [](TestWorld& w) {
                       start(w, "A");
                       // No frame has run yet, so "seq 0" before the mark must come from
                       // start_sequence itself.
                       w.mark();
                     },
                     {"A:seq 0", "|"}},
        SequenceCase{"EachSegmentRunsInTheFrameItsWaitEnds",
                     [](TestWorld& w) {
                       start(w, "A", 1.1f, 3.f);
                       // Stops one frame short of the end of the wait; the empty stretch up to the
                       // mark shows that nothing resumes early, and the single frame after it must
                       // bring "seq 1".
                       w.frames(w.frames_for(1.1) - 1);
                       w.mark();
                       w.frames(1);
                       w.mark();
                       // The second wait is counted from the frame in which "seq 1" ran.
                       w.frames(w.frames_for(3.0) - 1);
                       w.mark();
                       w.frames(1);
                     },
                     {"A:seq 0", "|", "A:seq 1", "|", "|", "A:seq 2"}},
        SequenceCase{"ContinuesWhenOnlyTheComponentIsDisabled",
                     [](TestWorld& w) {
                       start(w, "A");
                       w.recorder("A").set_enabled(false);
                       w.game_seconds(5.0);
                     },
                     {"A:seq 0", "A:on_disable", "A:seq 1", "A:seq 2"}},
        SequenceCase{"EndsWhenTheObjectIsDeactivated",
                     [](TestWorld& w) {
                       start(w, "A");
                       // Still inside the first wait of 1.1 seconds, so the sequence is suspended
                       // when its object goes inactive.
                       w.game_seconds(0.5);
                       w.object("A").set_active(false);
                       w.game_seconds(5.0);
                     },
                     {"A:seq 0", "A:on_disable"}},
        SequenceCase{"EndsWhenAnAncestorIsDeactivated",
                     [](TestWorld& w) {
                       // A has to be below B before the start, so that switching B off takes A
                       // with it; B is told first, then A.
                       w.object("A").set_parent(&w.object("B"));
                       start(w, "A");
                       w.object("B").set_active(false);
                       w.game_seconds(5.0);
                     },
                     {"A:seq 0", "B:on_disable", "A:on_disable"}},
        SequenceCase{"DoesNotResumeAfterReactivation",
                     [](TestWorld& w) {
                       start(w, "A");
                       // Off and on again with no frame between: the sequence must end at the
                       // deactivation itself, as a check made in the next frame would find the
                       // object active.
                       w.object("A").set_active(false);
                       w.object("A").set_active(true);
                       w.game_seconds(5.0);
                     },
                     {"A:seq 0", "A:on_disable", "A:on_enable"}},
        SequenceCase{"StartedAgainAfterReactivationRunsAfresh",
                     [](TestWorld& w) {
                       start(w, "A", 0.5f, 0.5f);
                       w.object("A").set_active(false);
                       w.object("A").set_active(true);
                       // Both starts use the same waits, so an old sequence that had survived
                       // would show up as a second "seq 1" and "seq 2".
                       start(w, "A", 0.5f, 0.5f);
                       w.game_seconds(2.0);
                     },
                     {"A:seq 0", "A:on_disable", "A:on_enable", "A:seq 0", "A:seq 1", "A:seq 2"}},
        SequenceCase{"StopSequencesEndsAllOfThatComponentOnly",
                     [](TestWorld& w) {
                       start(w, "A");
                       // A has two sequences running at once, and one stop has to end both, while
                       // B's runs to its end.
                       start(w, "A", 0.5f, 0.5f);
                       start(w, "B", 0.5f, 0.5f);
                       w.recorder("A").stop_sequences();
                       w.game_seconds(5.0);
                     },
                     {"A:seq 0", "A:seq 0", "B:seq 0", "B:seq 1", "B:seq 2"}},
        SequenceCase{"SequencesStartedAfterStopRun",
                     [](TestWorld& w) {
                       start(w, "A", 0.5f, 0.5f);
                       w.recorder("A").stop_sequences();
                       // The stop applies to the sequences running at that moment and doesn't bar
                       // later ones.
                       start(w, "A", 0.5f, 0.5f);
                       w.game_seconds(2.0);
                     },
                     {"A:seq 0", "A:seq 0", "A:seq 1", "A:seq 2"}},
        SequenceCase{"EndsWithTheComponent",
                     [](TestWorld& w) {
                       start(w, "A");
                       // Destroys the component alone and leaves its object; the component is
                       // disabled before it is destroyed.
                       w.world.destroy(w.recorder("A"));
                       w.game_seconds(5.0);
                     },
                     {"A:seq 0", "A:on_disable", "A:on_destroy"}},
        SequenceCase{"EndsWithTheObject",
                     [](TestWorld& w) {
                       start(w, "A");
                       // Two seconds lie between "seq 1" at 1.1 and "seq 2" at 4.1, so the object
                       // goes during the second wait.
                       w.game_seconds(2.0);
                       w.world.destroy(w.object("A"));
                       w.game_seconds(5.0);
                     },
                     {"A:seq 0", "A:seq 1", "A:on_disable", "A:on_destroy"}},
        SequenceCase{"SegmentThatDeactivatesItsObjectEndsTheSequence",
                     [](TestWorld& w) {
                       // The deactivation comes from inside the running segment, so the sequence
                       // is ended while its own code is still executing.
                       w.journal.on("A:seq 1", [](Recorder& r) { r.game_object().set_active(false); });
                       start(w, "A", 0.5f, 0.5f);
                       w.game_seconds(2.0);
                     },
                     {"A:seq 0", "A:seq 1", "A:on_disable"}},
        SequenceCase{"SegmentThatDestroysItsObjectEndsTheSequence",
                     [](TestWorld& w) {
                       // Harsher than the case above: the object and the component that own the
                       // sequence are destroyed from within its segment.
                       w.journal.on("A:seq 1", [](Recorder& r) { r.world().destroy(r.game_object()); });
                       start(w, "A", 0.5f, 0.5f);
                       w.game_seconds(2.0);
                     },
                     {"A:seq 0", "A:seq 1", "A:on_disable", "A:on_destroy"}},
        SequenceCase{"EndlessSequenceTicksAtItsPeriod",
                     [](TestWorld& w) {
                       Recorder& r = w.recorder("A");
                       r.start_sequence(r.Tick(0.5f));
                       // One second holds two periods of 0.5, which gives two ticks on each side
                       // of the mark.
                       w.game_seconds(1.0);
                       w.mark();
                       w.game_seconds(1.0);
                     },
                     {"A:tick", "A:tick", "|", "A:tick", "A:tick"}},
        SequenceCase{"SequencesDueInOneFrameResumeInDueTimeOrder",
                     [](TestWorld& w) {
                       start(w, "A", 0.3f, 10.f);
                       start(w, "B", 0.1f, 10.f);
                       // One long frame passes both due times, 0.1 and 0.3 seconds. A was started
                       // first, so B resuming first shows that due time decides and not the order
                       // of starting. The waits of 10 seconds keep further segments out.
                       w.world.step_frame(0.5f);
                     },
                     {"A:seq 0", "B:seq 0", "B:seq 1", "A:seq 1"}}),
    CaseName{});

TEST(SequenceStart, OnAnInactiveObjectRunsNothingAndLogsOneError) {
  TestWorld w;
  // The object is inactive from loading on, so it has never been active when the sequence is
  // started.
  ASSERT_TRUE(w.load("objects: [{name: A, active: false, components: [{type: Recorder}]}]").empty());
  start(w, "A", 0.1f, 0.1f);
  w.game_seconds(1.0);
  // Not even "seq 0" is written, although the first segment otherwise runs at once.
  EXPECT_TRUE(w.take().empty());
  ASSERT_EQ(w.errors().size(), 1u);
  // The quotes are part of the search, so that a capital A elsewhere in the message doesn't count
  // as the object's name.
  EXPECT_NE(w.errors()[0].find("'A'"), std::string::npos) << w.errors()[0];
}

}  // namespace
}  // namespace rh_test
