// Game time and the time scale: game time advances by real time × scale,
// physics steps every 0.02 game seconds, delays and waits count game time.
// Also the order of one frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/support/test_world.h"

namespace rh_test {
namespace {

// The smallest scene these tests need: one object, A, whose Recorder notes the calls and deltas it
// gets.
constexpr const char* kOne = "objects: [{name: A, components: [{type: Recorder}]}]";
constexpr double kFixedStep = 0.02;  // game seconds per physics step

struct ScaleCase {
  std::string name;
  float scale;
  int frames;  // of 1/60 real s
};
// GoogleTest finds this by argument lookup and prints the case's name in its messages.
void PrintTo(const ScaleCase& c, std::ostream* out) { *out << c.name; }

class TimeScale : public testing::TestWithParam<ScaleCase> {
 protected:
  void SetUp() override {
    // A fatal failure here keeps the test body from running, so no test looks for A in a scene
    // that failed to load.
    ASSERT_TRUE(w.load(kOne).empty());
    w.world.set_time_scale(GetParam().scale);
  }
  // Multiplies in double but starts from the float frame length, so the expected sum carries the
  // same rounding of one frame as the steps do.
  double game_seconds() const { return GetParam().frames * static_cast<double>(TestWorld::kFrame) * GetParam().scale; }
  TestWorld w;
};

TEST_P(TimeScale, GameTimeIsRealTimeTimesScale) {
  // Real time is checked as a difference, so the clock need not start at zero. Game time is
  // compared directly and so must.
  const double real_before = w.world.time().real_time;
  w.frames(GetParam().frames);
  EXPECT_NEAR(w.world.time().game_time, game_seconds(), 1e-6);
  EXPECT_NEAR(w.world.time().real_time - real_before, GetParam().frames * static_cast<double>(TestWorld::kFrame), 1e-6);
}

TEST_P(TimeScale, UpdateSeesTheScaledDeltaBesideTheUnscaledOne) {
  w.frames(GetParam().frames);
  EXPECT_FLOAT_EQ(w.recorder("A").last_delta, TestWorld::kFrame * GetParam().scale);
  EXPECT_FLOAT_EQ(w.world.time().unscaled_delta, TestWorld::kFrame);
}

TEST_P(TimeScale, OnePhysicsStepPerFixedStepOfGameTime) {
  w.frames(GetParam().frames);
  Recorder& a = w.recorder("A");
  // Rounds to the nearest step because the quotient may land a hair under a whole number. 60
  // frames at scale 1 give 1 / 0.02 = 50 steps; 29 frames give about 24.17, so 24.
  EXPECT_EQ(a.fixed_updates, static_cast<int>(std::lround(game_seconds() / kFixedStep)));
  // With the scale at 0 no step runs, so there is no fixed delta to compare.
  if (a.fixed_updates > 0) {
    EXPECT_FLOAT_EQ(a.last_fixed_delta, static_cast<float>(kFixedStep));
  }
}

TEST_P(TimeScale, DelayedCallComesDueAfterItsDelayInGameTime) {
  const double delay = 0.5;
  w.recorder("A").call_later(&Recorder::Ping, static_cast<float>(delay));
  w.frames(GetParam().frames);
  // The small allowance settles the exact hit: 15 frames at double speed are 0.5 s and count as
  // due, while 14 are about 0.467 s and do not.
  const bool due = game_seconds() + 1e-6 >= delay;
  // Counting entries also shows that a due call runs once and is not repeated in later frames.
  EXPECT_EQ(std::count(w.journal.entries.begin(), w.journal.entries.end(), "A:Ping"), due ? 1 : 0)
      << "game seconds " << game_seconds();
}

TEST_P(TimeScale, SequenceResumesAfterItsWaitInGameTime) {
  const double wait = 0.5;
  Recorder& a = w.recorder("A");
  a.start_sequence(a.Perform(static_cast<float>(wait), 100.f));
  w.frames(GetParam().frames);
  const bool due = game_seconds() + 1e-6 >= wait;
  EXPECT_EQ(std::count(w.journal.entries.begin(), w.journal.entries.end(), "A:seq 1"), due ? 1 : 0)
      << "game seconds " << game_seconds();
}

// The short cases stand on both sides of the 0.5 s delay: 29 frames at normal speed and 14 at
// double speed fall short, 15 at double speed just reach it.
INSTANTIATE_TEST_SUITE_P(Core, TimeScale,
                         testing::Values(ScaleCase{"NormalSpeedForOneSecond", 1.f, 60},
                                         ScaleCase{"NormalSpeedForThreeSeconds", 1.f, 180},
                                         ScaleCase{"NormalSpeedJustShortOfTheDelay", 1.f, 29},
                                         ScaleCase{"DoubleSpeedForOneSecond", 2.f, 60},
                                         ScaleCase{"DoubleSpeedForAQuarterSecond", 2.f, 15},
                                         ScaleCase{"DoubleSpeedJustShortOfTheDelay", 2.f, 14},
                                         ScaleCase{"HalfSpeedForTwoSeconds", 0.5f, 120},
                                         ScaleCase{"StoppedForTenSeconds", 0.f, 600}),
                         CaseName{});

TEST(TimeScaleChange, PauseHoldsPendingCallsAndSequencesUntilTimeRunsAgain) {
  TestWorld w;
  ASSERT_TRUE(w.load(kOne).empty());
  Recorder& a = w.recorder("A");
  a.call_later(&Recorder::Ping, 1.f);
  a.start_sequence(a.Perform(1.f, 100.f));
  w.game_seconds(0.5);
  w.world.set_time_scale(0.f);
  // Ten real seconds at scale 0, far longer than the half second still to wait.
  w.frames(600);
  w.mark();
  w.world.set_time_scale(1.f);
  // Stops one frame before the second half of the wait is over, so the next mark must follow the
  // first with nothing between.
  w.frames(w.frames_for(0.5) - 1);
  w.mark();
  w.frames(1);
  const Entries all = w.take();
  const Entries tail(all.end() - 4, all.end());
  EXPECT_EQ(tail, (Entries{"|", "|", "A:Ping", "A:seq 1"}));
  // Half a second before the pause and half after make 1 game second, 1 / 0.02 = 50 steps; the 600
  // paused frames add none.
  EXPECT_EQ(a.fixed_updates, 50);
}

TEST(TimeScaleChange, NegativeScaleIsHeldAtZero) {
  TestWorld w;
  w.world.set_time_scale(-1.f);
  EXPECT_EQ(w.world.time_scale(), 0.f);
  w.frames(10);
  EXPECT_EQ(w.world.time().game_time, 0.0);
}

// One frame: start point, fixed steps, update, delayed calls, sequences, late update.
TEST(FrameOrder, OneFrameRunsItsStagesInContractOrder) {
  TestWorld w;
  ASSERT_TRUE(w.load(kOne).empty());
  for (const char* hook : {"fixed_update", "update", "late_update"})
    w.journal.on(std::string("A:") + hook, [hook](Recorder& r) { r.note(std::string("in ") + hook); });
  Recorder& a = w.recorder("A");
  a.call_later(&Recorder::Ping, 0.f);
  a.start_sequence(a.Perform(0.f, 100.f));
  // Empties the journal, so the comparison sees the entries of one frame only.
  w.take();
  // A frame as long as one physics step, so exactly one fixed update falls into it.
  w.world.step_frame(static_cast<float>(kFixedStep));
  EXPECT_EQ(w.take(), (Entries{"A:on_start", "A:in fixed_update", "A:in update", "A:Ping", "A:seq 1",
                               "A:in late_update"}));
}

}  // namespace
}  // namespace rh_test
