/*
 * Checks how InputTimeline turns YAML text into timed input events and plays them into a World.
 * The read tests hand text to parse, or a path to load, and compare the whole error, so rewording
 * a message breaks them. The play tests mostly go through one helper, which parses a timeline,
 * steps a new World frame by frame with play_due and records which keys are held after each step.
 */
#include "app/input_timeline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/services/temp_dir.h"

namespace {

using app::InputEvent;
using app::InputTimeline;

// A list nested `depth` levels deep in flow style, on one line.
std::string flow_nested(int depth) { return std::string(depth, '[') + std::string(depth, ']') + "\n"; }

// A list nested `depth` levels deep in block style, one level a line.
std::string block_nested(int depth) {
  std::string text;
  // Line i is indented by i spaces, so each dash opens a list inside the one above. The text grows
  // with the square of the depth: about 180 kB for 600.
  for (int i = 0; i < depth; ++i) text += std::string(i, ' ') + "-\n";
  return text;
}

TEST(InputTimelineRead, RefusesWhatCannotBePlayedNamingTheLine) {
  struct Case {
    const char* what;
    std::string yaml;
    std::string message;  // the whole one-line error
  };
  const Case cases[] = {
      {"an event at .nan", "- {at: 1, tap: A}\n- {at: .nan, tap: B}\n",
       "t.yaml:2: 'at' must be a finite number of seconds >= 0, got '.nan'"},
      {"an event at .inf", "- {at: .inf, tap: B}\n", "t.yaml:1: 'at' must be a finite number of seconds >= 0, got '.inf'"},
      {"an event at -.inf", "- {at: -.inf, tap: B}\n",
       "t.yaml:1: 'at' must be a finite number of seconds >= 0, got '-.inf'"},
      {"an event before the start", "- {at: -0.5, tap: B}\n",
       "t.yaml:1: 'at' must be a finite number of seconds >= 0, got '-0.5'"},
      {"a hold for .nan", "- {at: 1, key: space, for: .nan}\n",
       "t.yaml:1: 'for' must be a finite number of seconds >= 0, got '.nan'"},
      {"a hold for -1", "\n\n- {at: 1, key: space, for: -1}\n",
       "t.yaml:3: 'for' must be a finite number of seconds >= 0, got '-1'"},
      {"a joystick at .nan", "- {at: 1, joystick: [0, .nan], for: 1}\n",
       "t.yaml:1: 'joystick' needs finite numbers [x, y]"},
      {"a hold ending past any time", "- {at: 1.0e308, key: space, for: 1.0e308}\n",
       "t.yaml:1: 'at' plus 'for' must be a finite time"},
      {"an event without a time", "- {tap: A}\n", "t.yaml:1: an event needs 'at'"},
      {"two actions", "- {at: 1, tap: A, press: B}\n",
       "t.yaml:1: an event needs exactly one of tap, press, release, joystick, key"},
      {"a key without 'for'", "- {at: 1, key: space}\n", "t.yaml:1: joystick and key events need 'for'"},
      {"not a list", "at: 1\n", "t.yaml: an input timeline is a list of events"},
      {"a reader's message quoting a control character", "- {at: 1, tap: \"a\\\x01\"}\n",
       "t.yaml:1: unknown escape character: \\x01"},
      {"brackets 100000 deep", flow_nested(100000),
       "t.yaml:1: too deeply nested (more than 32 levels); an input timeline is a list of events"},
      {"brackets one level too deep", flow_nested(InputTimeline::kMaxNesting + 1),
       "t.yaml:1: too deeply nested (more than 32 levels); an input timeline is a list of events"},
      {"block lists 600 deep", block_nested(600),
       "t.yaml:32: too deeply nested (more than 32 levels); an input timeline is a list of events"},
      {"compact lists on one line", "- " + [] {
         std::string dashes;
         // Each "- " opens one more list on the same line: 41 levels with the leading dash,
         // without a bracket or an indent.
         for (int i = 0; i < 40; ++i) dashes += "- ";
         return dashes;
       }() + "x\n",
       "t.yaml:1: too deeply nested (more than 32 levels); an input timeline is a list of events"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InputTimeline timeline;
    std::string error;
    EXPECT_FALSE(timeline.parse(c.yaml, "t.yaml", error));
    EXPECT_EQ(error, c.message);
  }
}

TEST(InputTimelineRead, TakesTimelinesThatNestAsDeepAsTheyNeed) {
  struct Case {
    const char* what;
    std::string yaml;
    size_t events;
    std::string error;  // empty: read
  };
  // Brackets in the comment, in quotes and inside the plain name are text and must not count as
  // nesting. The events are also out of time order, 12.5 before 3.0, and all six are still taken.
  const Case cases[] = {
      {"empty", "", 0, ""},
      {"every kind of event, brackets and quotes in names and comments",
       "- {at: 0.5, tap: KX_GameManager.skip}   # a comment [[[[\n"
       "- {at: 2.0, press: 'Pump[Heart'}\n"
       "- {at: 12.5, release: \"Pump{Heart\"}\n"
       "- {at: 3.0, joystick: [0.0, 1.0], for: 2.0}\n"
       "- at: 3.5\n"
       "  tap: a[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[b\n"
       "- at: 4.0\n"
       "  key: space\n"
       "  for: 0.1\n",
       6, ""},
      // Deep enough to be read, then refused as an event, not for its depth.
      {"brackets as deep as allowed", "- {at: 1, tap: " + flow_nested(InputTimeline::kMaxNesting - 3) + "}", 0,
       "t.yaml:1: malformed event"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InputTimeline timeline;
    std::string error;
    // An empty expected error means parse must return true, any other text that it must return
    // false.
    EXPECT_EQ(timeline.parse(c.yaml, "t.yaml", error), c.error.empty());
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(timeline.events().size(), c.events);
  }
}

TEST(InputTimelineRead, FilesThatCannotBeReadAreRefusedNamingThem) {
  test_support::TempDir dir;
  // A directory with a .yaml name, so the name alone can't tell it from an input file.
  std::filesystem::create_directories(dir.path() / "folder.yaml");
  struct Case {
    const char* what;
    std::string file;
    std::string message;
  };
  const Case cases[] = {
      {"a folder", (dir.path() / "folder.yaml").string(),
       "the input file '" + (dir.path() / "folder.yaml").string() + "' is a directory"},
      {"a missing file", (dir.path() / "missing.yaml").string(),
       "cannot read the input file '" + (dir.path() / "missing.yaml").string() + "': No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InputTimeline timeline;
    std::string error;
    EXPECT_FALSE(timeline.load(c.file, error));
    EXPECT_EQ(error, c.message);
  }
}

// Plays `yaml` in 1/60 s frames up to `seconds` and gives, for each frame,
// whether each of `keys` is held after the frame's inputs.
std::vector<std::string> play(const std::string& yaml, double seconds, const std::vector<std::string>& keys) {
  InputTimeline timeline;
  std::string error;
  // EXPECT and not ASSERT, which can't be used in a function that returns a value.
  EXPECT_TRUE(timeline.parse(yaml, "t.yaml", error)) << error;
  engine::WorldSettings settings;
  engine::World world(settings);
  std::vector<std::string> frames;
  // The time is multiplied out from the frame number, so rounding errors don't add up. The 1e-9
  // keeps the last frame if the product lands a hair above `seconds`.
  for (int frame = 0; frame * (1.0 / 60.0) <= seconds + 1e-9; ++frame) {
    timeline.play_due(world, frame * (1.0 / 60.0));
    std::string held;
    // One entry for each key, in the order of `keys`: with a and c held and b up the frame reads
    // "a-c".
    for (const std::string& key : keys) held += world.input().key_held(key) ? key : "-";
    frames.push_back(held);
  }
  return frames;
}

TEST(InputTimelinePlay, HoldsEndAtTheirOwnTimeWhateverTheOrderTheyStarted) {
  // Frames of 1/60 s: frame 6 is 0.1 s, frame 30 is 0.5 s, frame 60 is 1 s.
  const std::vector<std::string> frames =
      play("- {at: 0.5, key: b, for: 0.1}\n"  // written first, starts later
           "- {at: 0.0, key: a, for: 1.0}\n"
           "- {at: 0.1, key: c, for: 0.2}\n",
           1.1, {"a", "b", "c"});
  // 1.1 s is 66 frames, and frame 0 comes on top. ASSERT stops a short list here, before the
  // indexes below run past its end.
  ASSERT_EQ(frames.size(), 67u);
  EXPECT_EQ(frames[0], "a--");
  EXPECT_EQ(frames[5], "a--");
  EXPECT_EQ(frames[6], "a-c");
  EXPECT_EQ(frames[17], "a-c");
  EXPECT_EQ(frames[18], "a--");  // c ends at 0.3 s
  // b starts last but ends before a, so holds can't simply be ended in the order they began.
  EXPECT_EQ(frames[30], "ab-");
  EXPECT_EQ(frames[35], "ab-");
  EXPECT_EQ(frames[36], "a--");  // b ends at 0.6 s
  EXPECT_EQ(frames[59], "a--");
  EXPECT_EQ(frames[60], "---");  // a ends at 1 s
  EXPECT_EQ(frames[66], "---");
}

TEST(InputTimelinePlay, ManyOverlappingHoldsAllEnd) {
  std::string yaml;
  // Event i starts at 0.25 * i / 2000 s and ends at 0.5 + 0.05 * i / 2000 s. Starts lie below 0.25
  // s and ends between 0.5 and 0.55 s, so in between all 2000 holds overlap on seven keys, at
  // least 285 on each.
  for (int i = 0; i < 2000; ++i)
    yaml += "- {at: " + std::to_string(0.25 * i / 2000) + ", key: k" + std::to_string(i % 7) + ", for: " +
            std::to_string(0.5 - 0.2 * i / 2000) + "}\n";
  const std::vector<std::string> frames = play(yaml, 1.0, {"k0", "k3", "k6"});
  EXPECT_EQ(frames[6], "k0k3k6");
  EXPECT_EQ(frames.back(), "---");
  InputTimeline timeline;
  std::string error;
  ASSERT_TRUE(timeline.parse(yaml, "t.yaml", error));
  engine::WorldSettings settings;
  engine::World world(settings);
  // The earliest hold ends at 0.5 s, so the timeline isn't finished although no event is left to
  // start.
  timeline.play_due(world, 0.3);  // every event started
  EXPECT_FALSE(timeline.finished());
  timeline.play_due(world, 1.0);
  EXPECT_TRUE(timeline.finished());
}

}  // namespace
