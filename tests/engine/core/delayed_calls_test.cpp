// Delayed calls: one of the component's operations, after a delay in game
// seconds. They survive disabling and deactivation, die with the component
// and run in due-time order, ties in scheduling order.
#include <gtest/gtest.h>

#include "tests/support/test_world.h"

namespace rh_test {
namespace {

// The scene with the recorders A and B, loaded directly by the two tests at the end.
constexpr const char* kTwo = kTwoRecorders;
using CallCase = ScriptCase;

// Each case is a name, a script that acts on the world, and the journal entries it must leave, in
// order. Entries read "object:event", and mark() leaves a "|", which places the events before or
// after a moment in time.
class DelayedCalls : public testing::TestWithParam<CallCase> {};

TEST_P(DelayedCalls, RunAsTheContractSays) { run_script_case(GetParam()); }

// Steps to the frame just before `seconds` of game time have passed, marks,
// then steps the frame they pass in and marks again.
void around(TestWorld& w, double seconds) {
  // A call that comes a frame early lands before the first mark and one that comes a frame late
  // after the second, so only the exact frame gives "|", call, "|". The delay must span at least
  // one frame.
  w.frames(w.frames_for(seconds) - 1);
  w.mark();
  w.frames(1);
  w.mark();
}

INSTANTIATE_TEST_SUITE_P(
    Core, DelayedCalls,
    testing::Values(
        CallCase{"RunsOnceInTheFrameItsDelayHasPassed",
                 [](TestWorld& w) {
                   w.recorder("A").call_later(&Recorder::Ping, 0.5f);
                   around(w, 0.5);
                   // Runs on well past the delay, to show that the call does not come a second
                   // time.
                   w.game_seconds(2.0);
                 },
                 {"|", "A:Ping", "|"}},
        CallCase{"ByRegisteredNameRunsThatOperation",
                 [](TestWorld& w) {
                   w.recorder("A").call_later("Pong", 0.5f);
                   around(w, 0.5);
                   w.game_seconds(2.0);
                 },
                 {"|", "A:Pong", "|"}},
        CallCase{"ZeroDelayFromUpdateRunsInTheSameFrame",
                 [](TestWorld& w) {
                   w.journal.on("A:update", [](Recorder& r) {
                     // Only one update may schedule the call; otherwise the second frame would add
                     // entries after the mark. That update falls in the first frame stepped below,
                     // so Ping before the mark means the same frame.
                     if (r.updates != 2) return;
                     r.note("in update");
                     r.call_later(&Recorder::Ping, 0.f);
                   });
                   w.frames(1);
                   w.mark();
                   w.frames(1);
                 },
                 {"A:in update", "A:Ping", "|"}},
        CallCase{"ZeroDelayFromADelayedCallWaitsForTheNextFrame",
                 [](TestWorld& w) {
                   // Ping schedules Pong while delayed calls are being run. Putting it off to the
                   // next frame keeps an operation that reschedules itself with zero delay from
                   // holding one frame forever.
                   w.journal.on("A:Ping", [](Recorder& r) { r.call_later(&Recorder::Pong, 0.f); });
                   w.recorder("A").call_later(&Recorder::Ping, 0.f);
                   w.frames(1);
                   w.mark();
                   w.frames(1);
                 },
                 {"A:Ping", "|", "A:Pong"}},
        CallCase{"SurvivesDisablingTheComponent",
                 [](TestWorld& w) {
                   w.recorder("A").call_later(&Recorder::Ping, 0.5f);
                   // on_disable is journalled at once, and Ping still follows when its delay is
                   // over.
                   w.recorder("A").set_enabled(false);
                   w.game_seconds(1.0);
                 },
                 {"A:on_disable", "A:Ping"}},
        CallCase{"SurvivesDeactivatingTheObject",
                 [](TestWorld& w) {
                   w.recorder("A").call_later("Ping", 0.5f);
                   w.object("A").set_active(false);
                   w.game_seconds(1.0);
                 },
                 {"A:on_disable", "A:Ping"}},
        CallCase{"DiesWithItsObject",
                 [](TestWorld& w) {
                   w.recorder("A").call_later(&Recorder::Ping, 0.5f);
                   // One call is scheduled by member pointer and one by name, as both kinds must
                   // be dropped with the object.
                   w.recorder("A").call_later("Pong", 0.5f);
                   w.world.destroy(w.object("A"));
                   w.game_seconds(1.0);
                 },
                 {"A:on_disable", "A:on_destroy"}},
        CallCase{"DiesWithItsComponent",
                 [](TestWorld& w) {
                   w.recorder("A").call_later(&Recorder::Ping, 0.5f);
                   // Destroys the component alone; object A stays, and still the call must not
                   // run.
                   w.world.destroy(w.recorder("A"));
                   w.game_seconds(1.0);
                 },
                 {"A:on_disable", "A:on_destroy"}},
        CallCase{"DiesWhenItsObjectIsDestroyedBeforeItIsDue",
                 [](TestWorld& w) {
                   w.recorder("A").call_later(&Recorder::Ping, 0.5f);
                   // Half of the delay passes first, so the call is already under way when its
                   // object goes.
                   w.game_seconds(0.25);
                   w.world.destroy(w.object("A"));
                   w.game_seconds(1.0);
                 },
                 {"A:on_disable", "A:on_destroy"}},
        CallCase{"CancelDropsEveryPendingCallOfThatComponentOnly",
                 [](TestWorld& w) {
                   w.recorder("A").call_later(&Recorder::Ping, 0.2f);
                   w.recorder("A").call_later("Pong", 0.4f);
                   w.recorder("B").call_later(&Recorder::Ping, 0.3f);
                   // Takes away both of A's calls, by pointer and by name, while B's call, due
                   // between the two, still runs.
                   w.recorder("A").cancel_delayed_calls();
                   w.game_seconds(1.0);
                 },
                 {"B:Ping"}},
        CallCase{"CallsMadeAfterACancelRun",
                 [](TestWorld& w) {
                   w.recorder("A").call_later(&Recorder::Ping, 0.2f);
                   w.recorder("A").cancel_delayed_calls();
                   // Due at the same time as the cancelled Ping, so the journal shows that the
                   // cancel removed the earlier call without blocking a later one.
                   w.recorder("A").call_later(&Recorder::Pong, 0.2f);
                   w.game_seconds(1.0);
                 },
                 {"A:Pong"}},
        CallCase{"DueInOneFrameRunInDueTimeOrder",
                 [](TestWorld& w) {
                   w.recorder("A").call_later(&Recorder::Pong, 0.3f);
                   w.recorder("A").call_later(&Recorder::Ping, 0.1f);
                   w.recorder("B").call_later("Ping", 0.2f);
                   // One long frame passes all three due times, 0.1, 0.2 and 0.3. The calls were
                   // scheduled in another order, so running them as scheduled would put Pong
                   // first.
                   w.world.step_frame(0.5f);
                 },
                 {"A:Ping", "B:Ping", "A:Pong"}},
        CallCase{"TiesRunInSchedulingOrder",
                 [](TestWorld& w) {
                   Recorder& a = w.recorder("A");
                   Recorder& b = w.recorder("B");
                   a.call_later(&Recorder::Pong, 0.3f);
                   b.call_later(&Recorder::Ping, 0.3f);
                   a.call_later("Ping", 0.3f);
                   b.call_later("Pong", 0.3f);
                   // The only call not due at 0.3: scheduled fifth, it runs first. The other seven
                   // keep the order in which they were made, across both components and whether
                   // given by pointer or by name.
                   b.call_later(&Recorder::Ping, 0.1f);
                   a.call_later(&Recorder::Pong, 0.3f);
                   b.call_later(&Recorder::Pong, 0.3f);
                   a.call_later(&Recorder::Ping, 0.3f);
                   w.game_seconds(0.5);
                 },
                 {"B:Ping", "A:Pong", "B:Ping", "A:Ping", "B:Pong", "A:Pong", "B:Pong", "A:Ping"}},
        CallCase{"RepeatingCallRunsAtEveryInterval",
                 [](TestWorld& w) {
                   w.recorder("A").call_repeating(&Recorder::Ping, 0.5f, 0.25f);
                   // The first run comes after the delay of 0.5, the next ones 0.25 apart, at 0.75
                   // and 1.0. Two marks in a row in the expected list are the end of one window
                   // and the start of the next.
                   around(w, 0.5);
                   around(w, 0.25);
                   around(w, 0.25);
                 },
                 {"|", "A:Ping", "|", "|", "A:Ping", "|", "|", "A:Ping", "|"}},
        CallCase{"RepeatingCallStopsOnCancel",
                 [](TestWorld& w) {
                   w.recorder("A").call_repeating(&Recorder::Ping, 0.25f, 0.25f);
                   // Long enough for the runs at 0.25 and 0.5; the second after the cancel would
                   // hold four more.
                   w.game_seconds(0.5);
                   w.mark();
                   w.recorder("A").cancel_delayed_calls();
                   w.game_seconds(1.0);
                 },
                 {"A:Ping", "A:Ping", "|"}},
        CallCase{"RepeatingCallSurvivesDeactivation",
                 [](TestWorld& w) {
                   w.recorder("A").call_repeating(&Recorder::Ping, 0.25f, 0.25f);
                   // Deactivated before the first run, so both runs happen on an inactive object.
                   w.object("A").set_active(false);
                   w.game_seconds(0.5);
                 },
                 {"A:on_disable", "A:Ping", "A:Ping"}},
        CallCase{"RepeatingCallDiesWithItsComponent",
                 [](TestWorld& w) {
                   w.recorder("A").call_repeating(&Recorder::Ping, 0.25f, 0.25f);
                   // Lets one run happen first, so what dies with the component is a repetition
                   // already going, not just a first call.
                   w.game_seconds(0.25);
                   w.world.destroy(w.recorder("A"));
                   w.game_seconds(1.0);
                 },
                 {"A:Ping", "A:on_disable", "A:on_destroy"}},
        CallCase{"RepeatingCallCancelledFromItsOwnOperationRunsNoMore",
                 [](TestWorld& w) {
                   // Cancels while the repeating call itself is running. It must not be queued
                   // again afterwards, so one Ping remains where a full second would hold four.
                   w.journal.on("A:Ping", [](Recorder& r) { r.cancel_delayed_calls(); });
                   w.recorder("A").call_repeating(&Recorder::Ping, 0.25f, 0.25f);
                   w.game_seconds(1.0);
                 },
                 {"A:Ping"}}),
    CaseName{});

TEST(DelayedCallsByName, UnknownOperationLogsOneErrorAndRunsNothing) {
  TestWorld w;
  ASSERT_TRUE(w.load(kTwo).empty());
  w.recorder("A").call_later("Fly", 0.1f);
  w.game_seconds(0.5);
  // This test loads the scene itself, so the start-up entries are in the journal too. Nothing may
  // follow them, as the unknown operation runs nothing.
  EXPECT_EQ(w.take(), (Entries{"A:on_wake", "B:on_wake", "A:on_enable", "B:on_enable", "A:on_start", "B:on_start"}));
  // Must be an ASSERT, because the lines below index the first error. They look for the
  // operation's name in quotes and for the component's type.
  ASSERT_EQ(w.errors().size(), 1u);
  EXPECT_NE(w.errors()[0].find("'Fly'"), std::string::npos) << w.errors()[0];
  EXPECT_NE(w.errors()[0].find("Recorder"), std::string::npos) << w.errors()[0];
}

TEST(DelayedCallsByName, OperationsTakingAnArgumentCannotBeCalledLater) {
  TestWorld w;
  ASSERT_TRUE(w.load(kTwo).empty());
  // The name is a registered kind of mistake of its own: the operation takes an argument and a
  // delayed call has none to give. A count still at 0 and a single error show that it was refused.
  w.recorder("A").call_later("Add", 0.1f);
  w.game_seconds(0.5);
  EXPECT_EQ(w.recorder("A").count, 0);
  EXPECT_EQ(w.errors().size(), 1u);
}

}  // namespace
}  // namespace rh_test
