// Clips and controllers from files: read by name on first use, problems
// reported as file:line, and the content check over a whole content root.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/anim/clip_library.h"
#include "engine/core/log.h"
#include "engine/scene/content.h"
#include "tests/engine/anim/anim_test_world.h"
#include "tests/engine/services/temp_dir.h"

namespace rh_test {
namespace {

namespace fs = std::filesystem;
using test_support::TempDir;
using test_support::write_file;

// Arm moves from x 0 to x 2 over one second, so its x at time t is 2t: 1 at 0.5 s. Tests below
// read play time back from that x.
constexpr const char* kSwing = R"(length: 1
tracks:
  - path: Arm
    position: [{t: 0, v: [0, 0, 0]}, {t: 1, v: [2, 0, 0]}]
)";

// content/animations under a temporary directory.
struct ContentDir {
  // Creating the nested controllers directory also creates content and animations above it, so
  // clip() and controller() can write straight away.
  ContentDir() { fs::create_directories(animations() / "controllers"); }
  fs::path root() const { return tmp.path() / "content"; }
  fs::path animations() const { return root() / "animations"; }
  // The file stem is the name the clip is later asked for by; nothing in the text names it.
  void clip(const std::string& name, const std::string& text) const {
    write_file(animations() / (name + ".yaml"), text);
  }
  // Controllers sit one level below the clips, so a clip and a controller may share a name without
  // overwriting each other.
  void controller(const std::string& name, const std::string& text) const {
    write_file(animations() / "controllers" / (name + ".yaml"), text);
  }
  // The root() and animations() paths are built from this directory, so a ContentDir has to
  // outlive whatever still reads files from it.
  TempDir tmp;
};

// The file is replaced between two requests for the same name. Getting the same pointer with the
// old length shows that the second request did not go back to disk.
TEST(AnimClipLibrary, ReadsAClipByNameOnFirstUseAndKeepsIt) {
  register_test_components();
  ContentDir dir;
  dir.clip("Swing", kSwing);
  // A ClipLibrary takes the animations directory itself, whereas check_animations and
  // set_content_root below take the content root above it.
  engine::ClipLibrary library(dir.animations());
  engine::Log log;
  const engine::AnimationClip* clip = library.clip("Swing", log);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name, "Swing");
  EXPECT_FLOAT_EQ(clip->channel("Arm", engine::TrackProperty::Position)->curve.sample(0.5f).x, 1.f);
  dir.clip("Swing", "length: 9\n");  // read once: later changes are not seen
  EXPECT_EQ(library.clip("Swing", log), clip);
  EXPECT_FLOAT_EQ(clip->length, 1.f);
  EXPECT_TRUE(log.lines().empty());
}

// Every failing name is asked for twice, so a count of 1 in the log means the outcome of the first
// attempt was remembered, not that only one attempt was made.
TEST(AnimClipLibrary, AMissingOrBrokenFileIsLoggedOnce) {
  register_test_components();
  ContentDir dir;
  dir.clip("Broken", "length: 1\ntracks:\n  - path: A\n    position: [{t: 0, v: [0, 0]}]\n");
  engine::ClipLibrary library(dir.animations());
  engine::Log log;
  EXPECT_EQ(library.clip("Nothing", log), nullptr);
  EXPECT_EQ(library.clip("Nothing", log), nullptr);
  EXPECT_EQ(library.clip("../Nothing", log), nullptr);  // names stay inside the directory
  EXPECT_NE(library.clip("Broken", log), nullptr);      // what could be read
  EXPECT_NE(library.clip("Broken", log), nullptr);
  // The quote before Nothing keeps a message about '../Nothing' from matching, so this counts the
  // plain name alone.
  EXPECT_EQ(log.count_containing("no animation clip 'Nothing'"), 1u);
  EXPECT_EQ(log.count_containing("content/animations/Broken.yaml:4: expected a list of 3 numbers"), 1u);
}

// With no directory given, clips come from text through add_clip. A second add under a taken name
// returns one problem and leaves the first clip in place, so the length stays 1 rather than 2.
TEST(AnimClipLibrary, ANameAlreadyInTheLibraryIsRefused) {
  engine::ClipLibrary library;
  EXPECT_TRUE(library.add_clip("Wave", "length: 1\n").empty());
  const engine::Problems again = library.add_clip("Wave", "length: 2\n");
  ASSERT_EQ(again.size(), 1u);
  EXPECT_NE(again[0].message.find("already"), std::string::npos);
  engine::Log log;
  EXPECT_FLOAT_EQ(library.clip("Wave", log)->length, 1.f);
}

// Valid and broken files are mixed, and the whole list is compared in order: the clip problem
// first, then the controllers, Door before Gate. Swing adds nothing to the list.
TEST(AnimClipLibrary, TheContentCheckReportsEveryClipAndControllerProblemByFileAndLine) {
  register_test_components();
  ContentDir dir;
  dir.clip("Swing", kSwing);
  dir.clip("Bad", "length: 1\nloop: sometimes\n");
  dir.controller("Door", R"(parameters:
  Open: false
layers:
  - name: Base
    states:
      - name: Closed
        clip: Swing
        transitions: [{to: Opening, when: [Open]}]
      - name: Opening
        clip: Creak
)");
  dir.controller("Gate", R"(parameters: {Open: false}
layers:
  - states:
      - name: Shut
        transitions: [{to: Ajar, when: [Open == 1]}]
)");
  const engine::Problems problems = engine::check_animations(dir.root());
  std::vector<std::string> lines;
  // Flattening to file:line: message text lets one comparison cover path, line, wording and order
  // together.
  for (const engine::Problem& p : problems) lines.push_back(p.to_string());
  EXPECT_EQ(lines,
            (std::vector<std::string>{
                "content/animations/Bad.yaml:2: expected true or false, got 'sometimes'",
                "content/animations/controllers/Door.yaml:10: layer 'Base', state 'Opening': no clip 'Creak'",
                "content/animations/controllers/Gate.yaml:5: layer 'Layer 0' has no state 'Ajar'",
                "content/animations/controllers/Gate.yaml:5: condition 'Open == 1': 'Open' is a flag, not an integer",
            }));
  // One file on its own, named as given.
  const engine::Problems one = engine::check_clip_file(dir.animations() / "Bad.yaml");
  ASSERT_EQ(one.size(), 1u);
  // The full path passed in comes back unchanged, unlike the whole-root check, which gives paths
  // starting at content/.
  EXPECT_EQ(one[0].file, (dir.animations() / "Bad.yaml").string());
  EXPECT_TRUE(engine::check_clip_file(dir.animations() / "Swing.yaml").empty());
  // One problem, as in the whole-root check: the Swing clip that Door also names does not count as
  // missing when the controller is checked on its own.
  EXPECT_EQ(engine::check_controller_file(dir.animations() / "controllers" / "Door.yaml").size(), 1u);
}

struct ControllerProblemCase {
  const char* name;
  std::string yaml;
  // Counted from 1 in the yaml text, where each \n starts a new line.
  int line;
  // A part of the expected message, so the rest of the wording can change without touching the
  // table.
  std::string fragment;
};

// Each yaml holds a single mistake and is otherwise complete enough to read, so exactly one
// problem is expected. A row with a second mistake would fail on the count before its line or text
// is looked at.
TEST(AnimControllerReading, ReportsTheLineAndWhatIsWrong) {
  const ControllerProblemCase cases[] = {
      {"no layers", "parameters: {A: false}\n", 1, "at least one layer"},
      {"a default of no kind", "parameters:\n  A: maybe\nlayers: [{states: [{name: S}]}]\n", 2,
       "true, false or a whole number"},
      {"two states of one name", "layers:\n  - states:\n      - name: S\n      - name: S\n", 4, "two states named 'S'"},
      {"an unknown parameter", "layers:\n  - states:\n      - {name: S, transitions: [{to: S, when: [Gone]}]}\n", 3,
       "no parameter 'Gone'"},
      {"an integer used as a flag",
       "parameters: {N: 0}\nlayers:\n  - states:\n      - {name: S, transitions: [{to: S, when: [not N]}]}\n", 4,
       "'N' is an integer"},
      {"no condition and no exit time", "layers:\n  - states:\n      - {name: S, transitions: [{to: S}]}\n", 3,
       "needs conditions"},
      {"a weight above 1", "layers:\n  - weight: 2\n    states: [{name: S}]\n", 2, "between 0 and 1"},
      {"an unknown entry", "layers:\n  - entry: T\n    states: [{name: S}]\n", 2, "no state 'T' to enter"},
      {"a negative speed", "layers:\n  - states:\n      - {name: S, speed: -1}\n", 3, "0 or more"},
      {"a comparison without a number",
       "parameters: {N: 0}\nlayers:\n  - states:\n      - {name: S, transitions: [{to: S, when: [N > lots]}]}\n", 4,
       "whole number"},
  };
  for (const ControllerProblemCase& c : cases) {
    // A fresh library for each row lets every controller be added under the same name, "Test".
    engine::ClipLibrary library;
    const engine::Problems problems = library.add_controller("Test", c.yaml);
    // The message is built only when the count is wrong. If the list is not empty then, it has at
    // least two entries, so problems[1] exists and shows the unexpected extra one.
    ASSERT_EQ(problems.size(), 1u) << c.name << (problems.empty() ? "" : ": " + problems[1].to_string());
    EXPECT_EQ(problems[0].line, c.line) << c.name << ": " << problems[0].to_string();
    EXPECT_NE(problems[0].message.find(c.fragment), std::string::npos) << c.name << ": " << problems[0].to_string();
  }
}

// ---------------------------------------------------------------------------
// The system reads from the content root

constexpr const char* kDogScene = R"(
objects:
  - name: Dog
    components:
      - {type: ClipPlayer, clips: [Swing]}
      - {type: Animator, controller: Dog}
    children: [{name: Arm}, {name: Tail}]
)";

// A ClipPlayer and an Animator run on the same object at once. They drive different children,
// Swing the Arm and Wag the Tail, so each pose can be checked separately.
TEST(AnimAnimationSystem, PlaysClipsAndControllersFromTheContentRootItIsGiven) {
  ContentDir dir;
  dir.clip("Swing", kSwing);
  dir.clip("Wag",
           "length: 1\nloop: true\ntracks: [{path: Tail, rotation: [{t: 0, v: [0, 0, 0]}, {t: 1, v: [0, 90, 0]}]}]\n");
  dir.controller("Dog", R"(parameters: {Run: false}
layers:
  - states:
      - {name: Idle, transitions: [{to: Running, when: [Run]}]}
      - {name: Running, clip: Wag}
)");
  AnimWorld a;
  // Set before the scene loads and before anything plays, so that the names in the scene are
  // looked up under this root.
  a.animation.set_content_root(dir.root());
  a.load(kDogScene);
  a.player("Dog").play("Swing");
  a.animator("Dog").set_bool("Run", true);
  // One frame is enough for the Animator to see Run and move from Idle to Running. Swing already
  // advances 1/60 s in that frame.
  a.w.frames(1);
  EXPECT_EQ(a.animator("Dog").current_state(), "Running");
  a.w.game_seconds(0.5);
  // Swing has played 31 frames of 1/60 s: 2 * 31/60 = 1 + 2/60.
  EXPECT_NEAR(a.w.object("Arm").local_position().x, 1.f + 2.f / 60.f, 1e-3f);
  // Wag is half way after 0.5 s, 45 of 90 degrees. The frame that made the transition does not
  // count: it would add 1.5 degrees, far beyond the tolerance.
  EXPECT_NEAR(local_yaw(a.w.object("Tail")), 45.f, 0.05f);
  EXPECT_TRUE(a.w.errors().empty()) << a.w.errors().front();
}

// No set_content_root here: the content library opened on the world supplies the directory
// instead.
TEST(AnimAnimationSystem, WithoutARootItReadsFromTheWorldsContent) {
  ContentDir dir;
  dir.clip("Swing", kSwing);
  AnimWorld a;
  engine::ContentLibrary content(a.w.world, dir.root());
  content.open();  // this content has no scenes: only its animations matter here
  // Clearing what open() logged keeps the check for errors at the end about loading and playing
  // alone.
  a.w.world.log().clear();
  EXPECT_TRUE(content
                  .load_scene_text("objects: [{name: Dog, components: [{type: ClipPlayer, clips: [Swing]}], "
                                   "children: [{name: Arm}]}]")
                  .empty());
  a.player("Dog").play("Swing");
  a.w.game_seconds(0.25);
  // A quarter of the way from 0 to 2.
  EXPECT_NEAR(a.w.object("Arm").local_position().x, 0.5f, 1e-3f);
  EXPECT_TRUE(a.w.errors().empty()) << a.w.errors().front();
}

}  // namespace
}  // namespace rh_test
