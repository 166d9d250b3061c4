// Clips as data: curve sampling, the events a stretch of play time crosses,
// and what the clip reader reports about a broken file.
#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <cctype>
#include <string>
#include <vector>

#include "engine/anim/clip.h"
#include "engine/register_types.h"
#include "tests/support/test_world.h"

namespace engine {
namespace {

// ---------------------------------------------------------------------------
// Sampling

struct SampleCase {
  const char* name;
  // May lie before the first key or after the last.
  float t;
  float x;
};

// The keys are unevenly spaced, so the fraction has to come from the two keys around t: at 1.5 it
// is (1.5 - 1) / (3 - 1) = 0.25, and x goes from 2 a quarter of the way to 0, giving 1.5. Outside
// the keys the nearest end value holds.
TEST(AnimCurve, InterpolatesLinearlyAndHoldsTheEnds) {
  Curve curve;
  curve.times = {0.f, 1.f, 3.f};
  curve.values = {Vec3(0.f), Vec3(2.f, 0.f, 0.f), Vec3(0.f, 0.f, 0.f)};
  const SampleCase cases[] = {
      {"before the first key", -1.f, 0.f}, {"at the first key", 0.f, 0.f},   {"between 0 and 1", 0.5f, 1.f},
      {"at a middle key", 1.f, 2.f},       {"between 1 and 3", 2.f, 1.f},    {"a quarter into 1..3", 1.5f, 1.5f},
      {"at the last key", 3.f, 0.f},       {"after the last key", 5.f, 0.f},
  };
  for (const SampleCase& c : cases) EXPECT_FLOAT_EQ(curve.sample(c.t).x, c.x) << c.name;
}

// With one key there is no pair to interpolate between, so times before, at and after it all give
// its value.
TEST(AnimCurve, ASingleKeyHoldsEverywhere) {
  Curve curve;
  curve.times = {0.4f};
  curve.values = {Vec3(1.f, 2.f, 3.f)};
  for (float t : {0.f, 0.4f, 9.f}) EXPECT_EQ(curve.sample(t), Vec3(1.f, 2.f, 3.f)) << t;
}

struct LocalTimeCase {
  const char* name;
  bool loop;
  // Time since play began, counted on across loops; local is the matching place inside the clip.
  double play_time;
  float local;
};

// The length is 2. Looping takes the remainder, so 2.5 gives 0.5, and exactly 2.0 gives 0, the
// start of the next round rather than the end of this one. Without looping, 3.5 is held at 2.
TEST(AnimClip, LocalTimeWrapsWhenLoopingAndHoldsOtherwise) {
  const LocalTimeCase cases[] = {
      {"once, inside", false, 0.5, 0.5f},   {"once, past the end", false, 3.5, 2.f},
      {"loop, inside", true, 0.5, 0.5f},    {"loop, second time", true, 2.5, 0.5f},
      {"loop, at the end", true, 2.0, 0.f},
  };
  for (const LocalTimeCase& c : cases) {
    AnimationClip clip;
    clip.length = 2.f;
    clip.loop = c.loop;
    EXPECT_FLOAT_EQ(clip.local_time(c.play_time), c.local) << c.name;
  }
}

// ---------------------------------------------------------------------------
// Events crossed

struct CrossCase {
  const char* name;
  bool loop;
  // A stretch of play time that leaves out its start and includes its end, so consecutive frames
  // share a boundary without firing an event on it twice.
  double from, to;
  // Set for the first stretch after play begins, when the starting point counts too; without it an
  // event at time 0 would not fire on start.
  bool from_start;
  std::vector<float> fired;  // event times, in firing order
};
// GoogleTest finds this by argument type and prints the row's name when a test fails, instead of
// the raw bytes of the struct.
void PrintTo(const CrossCase& c, std::ostream* out) { *out << c.name; }

class AnimClipEvents : public testing::TestWithParam<CrossCase> {};

// Events lie at the start, middle and end of a one-second clip, so the rows can hit both ends of
// the clip and the loop boundary, where end and start fall on the same play time.
TEST_P(AnimClipEvents, FireEachTimePlayTimeCrossesThem) {
  const CrossCase& c = GetParam();
  AnimationClip clip;
  clip.length = 1.f;
  clip.loop = c.loop;
  for (float t : {0.f, 0.5f, 1.f}) clip.events.push_back(ClipEvent{t, "", {}, 0});
  std::vector<float> fired;
  // The callback returns true to carry on with the next event; StopWhenTheCallerSaysSo covers
  // returning false.
  clip.crossed_events(c.from, c.to, c.from_start, [&](const ClipEvent& e) {
    fired.push_back(e.time);
    return true;
  });
  EXPECT_EQ(fired, c.fired);
}

// In a looping clip the event at 1 and the event at 0 of the next round share one moment, and the
// end fires first. From 0.2 to 2.6 that gives 0.5 and 1 in the first round, 0, 0.5 and 1 in the
// second, 0 and 0.5 in the third. A stretch starting exactly at 1.0 fires neither, since the one
// before ended there.
INSTANTIATE_TEST_SUITE_P(
    AnimEventTimes, AnimClipEvents,
    testing::Values(CrossCase{"start includes time 0", false, 0.0, 0.4, true, {0.f}},
                    CrossCase{"later frames exclude their start", false, 0.0, 0.4, false, {}},
                    CrossCase{"reaching an event fires it", false, 0.4, 0.5, false, {0.5f}},
                    CrossCase{"leaving an event does not fire it again", false, 0.5, 0.6, false, {}},
                    CrossCase{"an event at the end of a clip that stops", false, 0.9, 2.0, false, {1.f}},
                    CrossCase{"past the end of a clip that stops", false, 1.0, 3.0, false, {}},
                    CrossCase{"a loop boundary: end then start", true, 0.9, 1.1, false, {1.f, 0.f}},
                    CrossCase{"just after a boundary", true, 1.0, 1.2, false, {}},
                    CrossCase{
                        "several loops in one step", true, 0.2, 2.6, false, {0.5f, 1.f, 0.f, 0.5f, 1.f, 0.f, 0.5f}},
                    CrossCase{"no time passing", true, 0.3, 0.3, false, {}}),
    [](const testing::TestParamInfo<CrossCase>& info) {
      // Test names may hold only letters, digits and underscores, so spaces and punctuation in the
      // row names are replaced. Two rows must not become equal this way, as names in a suite have
      // to be unique.
      std::string n = info.param.name;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// All three events lie inside the stretch. The callback returns false on its second call, so the
// event at 0.6 is not reached.
TEST(AnimClipEvents, StopWhenTheCallerSaysSo) {
  AnimationClip clip;
  clip.length = 1.f;
  for (float t : {0.2f, 0.4f, 0.6f}) clip.events.push_back(ClipEvent{t, "", {}, 0});
  int calls = 0;
  clip.crossed_events(0.0, 1.0, false, [&](const ClipEvent&) { return ++calls < 2; });
  EXPECT_EQ(calls, 2);
}

// ---------------------------------------------------------------------------
// Reading

class AnimClipReading : public testing::Test {
 protected:
  // Event bindings are checked against registered component types and their operations. Without
  // this, the Recorder events in these tests would be reported as an unknown type.
  void SetUp() override {
    register_engine_types();
    rh_test::register_test_components();
  }
  // The path is only a label for the problems; the clip is parsed from the text. Problems are
  // returned rather than asserted on, so valid and broken clips can use the same helper.
  Problems read(const std::string& yaml, AnimationClip& clip) {
    Problems problems;
    read_clip(YAML::Load(yaml), "content/animations/Test.yaml", clip, problems);
    return problems;
  }
};

// The events are written out of time order, and the second track has no path, to cover sorting and
// the object's own track in one clip.
TEST_F(AnimClipReading, ReadsTracksEventsAndTheLoopFlag) {
  AnimationClip clip;
  const Problems problems = read(R"(
length: 2
loop: true
tracks:
  - path: Arm
    position: [{t: 0, v: [0, 0, 0]}, {t: 2, v: [1, 2, 3]}]
    rotation: [{t: 0, v: [0, 90, 0]}]
  - scale: [{t: 1, v: [2, 2, 2]}]
events:
  - {t: 1.5, component: Recorder, op: Say, arg: 12}
  - {t: 0.5, target: Arm, component: Recorder, op: Ping}
)",
                                 clip);
  ASSERT_TRUE(problems.empty()) << problems.front().to_string();
  EXPECT_FLOAT_EQ(clip.length, 2.f);
  EXPECT_TRUE(clip.loop);
  // One channel for each property of each track: position and rotation of Arm, and the scale of
  // the second track.
  ASSERT_EQ(clip.channels.size(), 3u);
  ASSERT_NE(clip.channel("Arm", TrackProperty::Position), nullptr);
  // Keys at 0 and 2, sampled at 1: half of (1, 2, 3).
  EXPECT_EQ(clip.channel("Arm", TrackProperty::Position)->curve.sample(1.f), Vec3(0.5f, 1.f, 1.5f));
  // A track without a path is stored under the empty path, meaning the object that plays the clip.
  ASSERT_NE(clip.channel("", TrackProperty::Scale), nullptr);
  ASSERT_EQ(clip.events.size(), 2u);
  EXPECT_FLOAT_EQ(clip.events[0].time, 0.5f);  // sorted by time
  EXPECT_EQ(clip.events[0].target, "Arm");
  EXPECT_EQ(clip.events[1].binding.operation, "Say");
  // A text operation's argument stays text even when it reads as a number.
  EXPECT_EQ(std::get<std::string>(clip.events[1].binding.arg), "12");
}

struct ProblemCase {
  // Used unchanged as the test name, so it must be made of letters, digits and underscores and
  // differ from the other rows.
  const char* name;
  std::string yaml;
  // Counted from 1 in the yaml text, blank lines included.
  int line;
  std::string fragment;
};
void PrintTo(const ProblemCase& c, std::ostream* out) { *out << c.name; }

// AnimClipReading already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class AnimClipProblems : public AnimClipReading, public testing::WithParamInterface<ProblemCase> {};

// One mistake must give one problem and no follow-on reports, carrying the file label that read()
// passed in.
TEST_P(AnimClipProblems, ReportTheLineAndWhatIsWrong) {
  const ProblemCase& c = GetParam();
  AnimationClip clip;
  const Problems problems = read(c.yaml, clip);
  // When the count is wrong and the list is not empty there are at least two problems, so
  // problems[1] exists and names the extra one.
  ASSERT_EQ(problems.size(), 1u) << (problems.empty() ? "none" : problems[1].to_string());
  EXPECT_EQ(problems[0].file, "content/animations/Test.yaml");
  EXPECT_EQ(problems[0].line, c.line) << problems[0].to_string();
  EXPECT_NE(problems[0].message.find(c.fragment), std::string::npos) << problems[0].to_string();
}

INSTANTIATE_TEST_SUITE_P(
    AnimBrokenClips, AnimClipProblems,
    testing::Values(
        ProblemCase{"no_length", "loop: true\ntracks: []\n", 1, "needs a length"},
        ProblemCase{"zero_length", "length: 0\n", 1, "above 0"},
        ProblemCase{"keys_out_of_order",
                    "length: 1\ntracks:\n  - path: A\n    position:\n      - {t: 0.5, v: [0, 0, 0]}\n      - {t: 0.2, "
                    "v: [1, 0, 0]}\n",
                    6, "increasing time"},
        ProblemCase{"key_past_the_end", "length: 1\ntracks:\n  - position: [{t: 2, v: [0, 0, 0]}]\n", 3,
                    "outside the clip"},
        ProblemCase{"value_not_three_numbers", "length: 1\ntracks:\n  - position: [{t: 0, v: [0, 0]}]\n", 3,
                    "3 numbers"},
        ProblemCase{"track_without_keys", "length: 1\ntracks:\n  - path: A\n", 3, "needs position, rotation or scale"},
        ProblemCase{"unknown_track_key",
                    "length: 1\ntracks:\n  - path: A\n    position: [{t: 0, v: [0, 0, 0]}]\n    colour: red\n", 5,
                    "unknown key 'colour'"},
        ProblemCase{"event_unknown_type", "length: 1\nevents:\n  - {t: 0.5, component: Nobody, op: Ping}\n", 3,
                    "unknown component type 'Nobody'"},
        ProblemCase{"event_unknown_op", "length: 1\nevents:\n  - {t: 0.5, component: Recorder, op: Dance}\n", 3,
                    "no operation 'Dance'"},
        ProblemCase{"event_arg_of_wrong_kind",
                    "length: 1\nevents:\n  - {t: 0.5, component: Recorder, op: Add, arg: lots}\n", 3,
                    "takes an int argument"},
        ProblemCase{"event_arg_not_taken",
                    "length: 1\nevents:\n\n  - {t: 0.5, component: Recorder, op: Ping, arg: 1}\n", 4,
                    "takes no argument"},
        ProblemCase{"event_past_the_end", "length: 1\nevents:\n  - {t: 1.5, component: Recorder, op: Ping}\n", 3,
                    "outside the clip"},
        ProblemCase{"event_without_op", "length: 1\nevents:\n  - {t: 0.5, component: Recorder}\n", 3,
                    "needs a component and an op"}),
    [](const testing::TestParamInfo<ProblemCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
