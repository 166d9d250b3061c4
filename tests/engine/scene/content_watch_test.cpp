// Live editing: the running scene loads again when a file it was made of
// changes and the changed content checks clean; with problems the running
// world stays and the problems are kept and logged; the watch follows the
// files each load reads (a part instanced after an edit, a file made after
// a problem missed it) and the scene the game loads itself.
#include "engine/scene/content_watch.h"

#include <gtest/gtest.h>

#include <optional>

#include "tests/support/content_folder.h"
#include "tests/support/test_world.h"

namespace rh_test {
namespace {

namespace fs = std::filesystem;
using Outcome = engine::ContentWatch::Outcome;

// Names a stored object, which the library reads on first use.
class Depot : public engine::Component {
 public:
  engine::StoredObject prefab;
  static void reflect(engine::TypeBuilder<Depot>& t) { t.field<&Depot::prefab>("prefab"); }
};

// The first child of the prototype the object's Depot names; "" when none.
std::string prefab_child(TestWorld& w, const std::string& object) {
  // Each link may be missing: the object, its Depot, the prototype or its children. A gap ends in
  // "", so a test fails on a comparison instead of reading through a null pointer.
  const engine::GameObject* depot_object = w.world.find(object);
  const Depot* depot = depot_object ? depot_object->get_component<Depot>() : nullptr;
  const engine::GameObject* prototype = depot ? depot->prefab.prototype.get() : nullptr;
  return prototype && !prototype->children().empty() ? prototype->children().front()->name() : "";
}

// The first child of the named resource; "" when none.
std::string resource_child(TestWorld& w, const std::string& name) {
  // Asks the world for the resource by name, as Shop does in its on_start, so the answer shows
  // what a reload left for the next caller.
  const engine::GameObject* resource = w.world.load_resource(name);
  return resource && !resource->children().empty() ? resource->children().front()->name() : "";
}

// One step of a case: the files written (nullopt: deleted), then polls until
// the watch tells an outcome (or a second of polls passes).
struct Edit {
  std::string file;                 // relative to the content root
  std::optional<std::string> text;  // nullopt: the file is deleted
};
// The test runs a step in the order before, edits, polls, one frame, present and absent, problem,
// check. The fields stand in another order: those with defaults come last, so a step can leave
// them out.
struct WatchStep {
  std::vector<Edit> edits;
  Outcome outcome;
  std::vector<std::string> present = {};  // objects (paths) found after the step
  std::vector<std::string> absent = {};
  std::string problem = "";  // a part of problems_text(); "" when there must be none
  // Runs last, for what a path lookup cannot show, such as the child of a prototype.
  std::function<void(TestWorld&)> check = nullptr;
  std::function<void(TestWorld&)> before = nullptr;  // runs before the edits
};

struct WatchCase {
  std::string name;
  // Written after the default scenes/scenes.yaml and scenes/other.yaml, so a case that names one
  // of them replaces it.
  std::map<std::string, std::string> files;  // besides scenes/scenes.yaml (Level, then Other)
  std::vector<WatchStep> steps;
};
void PrintTo(const WatchCase& c, std::ostream* out) { *out << c.name; }

// Level has index 0, the one the test loads. TheSceneListIsWatched swaps the two and expects index
// 1, so a reload must go by the scene's name and not by its position.
constexpr const char* kSceneList =
    "scenes: [{name: Level, file: level.yaml}, {name: Other, file: other.yaml}]\n";

class ContentWatchTable : public testing::TestWithParam<WatchCase> {
 protected:
  void SetUp() override {
    engine::register_component<Depot>("Depot");
    start_ = fs::file_time_type::clock::now();
  }
  // Writes the file with a time a second past the last write's, so every
  // edit is a change however fast the test runs.
  void write(const std::string& relative, const std::string& text) {
    // The write comes first because it sets the file's time itself, which the next line then
    // replaces. The third write of a test gets start_ + 3 s, even if all three fall within one
    // tick of the file system's clock.
    folder.write(relative, text);
    fs::last_write_time(folder.root() / relative, start_ + std::chrono::seconds(++writes_));
  }
  // Polls a quarter of a second apart until an outcome, at most a second.
  Outcome settle(engine::ContentWatch& watch) {
    // Four polls of 0.25 s make the second. The clock moves on before each poll and is kept
    // between steps, so time never goes back for the watch; an early outcome leaves the rest of
    // the second unused.
    for (int i = 0; i < 4; ++i) {
      clock_s_ += 0.25;
      if (Outcome o = watch.poll(clock_s_); o != Outcome::None) return o;
    }
    return Outcome::None;
  }

  TestWorld w;
  ContentFolder folder;
  fs::file_time_type start_;
  int writes_ = 0;
  double clock_s_ = 0.0;  // the watch's clock, seconds
};

// Brings up Level without problems, puts a watch on it, then plays the steps of the case against
// that one world and watch. Each step therefore starts from what the one before left, its problems
// included.
TEST_P(ContentWatchTable, ReloadsCleanChangesAndKeepsTheWorldOnProblems) {
  const WatchCase& c = GetParam();
  write("scenes/scenes.yaml", kSceneList);
  write("scenes/other.yaml", "objects: [{name: Elsewhere}]\n");
  for (const auto& [file, text] : c.files) write(file, text);
  // A shop asks for its sign when it starts, after its scene's load.
  w.journal.on("Shop:on_start", [](Recorder& r) { r.world().load_resource("Sign"); });
  engine::ContentLibrary library(w.world, folder.root());
  ASSERT_TRUE(library.open().empty());
  ASSERT_TRUE(w.world.load_scene_now(0));
  w.frames(1);
  // The message is built only when the assertion fails, so front() is not called on an empty list.
  ASSERT_TRUE(w.errors().empty()) << w.errors().front();
  engine::ContentWatch watch(w.world, library, 0.25);

  for (size_t i = 0; i < c.steps.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    const WatchStep& step = c.steps[i];
    if (step.before) {
      step.before(w);
      // The clock is not moved for this poll and its outcome is dropped. It lets the watch look at
      // the world after the game's own load and before the edits, so that the edits count against
      // the scene now running.
      watch.poll(clock_s_);  // the frames' calls between two looks at the files
    }
    for (const Edit& e : step.edits) {
      if (e.text) write(e.file, *e.text);
      else fs::remove(folder.root() / e.file);
    }
    // Only lines after this count as the step's own, so the same problem logged by an earlier step
    // cannot stand in for it.
    const size_t logged = w.world.log().lines().size();
    EXPECT_EQ(settle(watch), step.outcome);
    w.frames(1);
    // After a refusal these are objects of the old scene, which shows that the running world was
    // kept.
    for (const std::string& path : step.present) EXPECT_NE(w.world.find(path), nullptr) << path << " is missing";
    for (const std::string& path : step.absent) EXPECT_EQ(w.world.find(path), nullptr) << path << " is there";
    const std::string text = watch.problems_text();
    // An empty text is demanded here, not just allowed: a clean reload after a refusal must drop
    // the old problems, as in ASyntaxErrorKeepsTheWorldUntilItIsMended.
    if (step.problem.empty()) {
      EXPECT_EQ(text, "");
    } else {
      EXPECT_NE(text.find(step.problem), std::string::npos) << text;
      // The problems shown went to the log too.
      const auto& lines = w.world.log().lines();
      bool logged_here = false;
      for (size_t l = logged; l < lines.size(); ++l) logged_here |= lines[l].find(step.problem) != std::string::npos;
      // A step that ends in None is let off the log, since a problem it still shows may have been
      // logged in an earlier step.
      EXPECT_TRUE(logged_here || step.outcome == Outcome::None) << "not logged: " << step.problem;
    }
    if (step.check) step.check(w);
  }
}

// The child is there to be changed: a reload shows as Lamp/Bulb giving way to Lamp/Glow, while the
// root keeps its name.
const std::string kLamp = "object: {name: Lamp, children: [{name: Bulb}]}\n";
const std::string kLampScene = "objects: [{instance: parts/lamp.yaml}]\n";

// A step's braces read edits, outcome, present, absent, problem, check, before; what is left off
// the end keeps its default. Cases with several steps show how the watched set changes. In
// APartInstancedAfterAnEditIsWatchedToo the first edit of parts/new.yaml gives None, as the scene
// has not read it; once level.yaml instances it, the next edit of the same file reloads the scene.
INSTANTIATE_TEST_SUITE_P(
    Scene, ContentWatchTable,
    testing::Values(
        WatchCase{"AnEditOfTheSceneFileLoadsItAgain",
                  {{"scenes/level.yaml", "objects: [{name: Old}]\n"}},
                  {{{{"scenes/level.yaml", "objects: [{name: New}]\n"}}, Outcome::Reloaded, {"New"}, {"Old"}}}},
        WatchCase{"AnEditOfAnInstancedPartLoadsTheSceneAgain",
                  {{"scenes/level.yaml", kLampScene}, {"parts/lamp.yaml", kLamp}},
                  {{{{"parts/lamp.yaml", "object: {name: Lamp, children: [{name: Glow}]}\n"}},
                    Outcome::Reloaded,
                    {"Lamp/Glow"},
                    {"Lamp/Bulb"}}}},
        WatchCase{"AnEditedStoredObjectIsReadAfresh",
                  {{"scenes/level.yaml", "objects: [{name: Yard, components: [{type: Depot, prefab: Post}]}]\n"},
                   {"stored/Post.yaml", "object: {name: Post, children: [{name: Red}]}\n"}},
                  {{{{"stored/Post.yaml", "object: {name: Post, children: [{name: Blue}]}\n"}},
                    Outcome::Reloaded,
                    {"Yard"},
                    {},
                    "",
                    [](TestWorld& w) { EXPECT_EQ(prefab_child(w, "Yard"), "Blue"); }}}},
        WatchCase{"AResourceTheSceneAskedForIsWatchedAndChecked",
                  {{"scenes/level.yaml", "objects: [{name: Shop, components: [{type: Recorder}]}]\n"},
                   {"resources/Sign.yaml", "object: {name: Sign, children: [{name: Painted}]}\n"}},
                  {{{{"resources/Sign.yaml", "object: {name: Sign, children: [{name: Lit}]}\n"}},
                    Outcome::Reloaded,
                    {"Shop"},
                    {},
                    "",
                    [](TestWorld& w) { EXPECT_EQ(resource_child(w, "Sign"), "Lit"); }},
                   {{{"resources/Sign.yaml",
                      "object: {name: Sign, children: [{name: Lit, components: [{type: Marker, idd: 1}]}]}\n"}},
                    Outcome::Refused,
                    {"Shop"},
                    {},
                    "content/resources/Sign.yaml:1: unknown field 'idd' of Marker"}}},
        WatchCase{"ASyntaxErrorKeepsTheWorldUntilItIsMended",
                  {{"scenes/level.yaml", "objects: [{name: Old}]\n"}},
                  {{{{"scenes/level.yaml", "objects: [{name: Half\n"}},
                    Outcome::Refused,
                    {"Old"},
                    {"Half"},
                    "content/scenes/level.yaml:2:"},
                   {{{"scenes/level.yaml", "objects: [{name: Mended}]\n"}}, Outcome::Reloaded, {"Mended"}, {"Old"}}}},
        WatchCase{"AnUnknownFieldKeepsTheWorld",
                  {{"scenes/level.yaml", "objects: [{name: Old}]\n"}},
                  {{{{"scenes/level.yaml", "objects: [{name: New, components: [{type: Marker, idd: 3}]}]\n"}},
                    Outcome::Refused,
                    {"Old"},
                    {"New"},
                    "content/scenes/level.yaml:1: unknown field 'idd' of Marker"}}},
        WatchCase{"ADeletedPartIsAProblemUntilItIsBack",
                  {{"scenes/level.yaml", kLampScene}, {"parts/lamp.yaml", kLamp}},
                  {{{{"parts/lamp.yaml", std::nullopt}}, Outcome::Refused, {"Lamp/Bulb"}, {}, "parts/lamp.yaml"},
                   {{{"parts/lamp.yaml", "object: {name: Lamp, children: [{name: Back}]}\n"}},
                    Outcome::Reloaded,
                    {"Lamp/Back"}}}},
        WatchCase{"APartInstancedAfterAnEditIsWatchedToo",
                  {{"scenes/level.yaml", "objects: [{name: Old}]\n"}, {"parts/new.yaml", "object: {name: New}\n"}},
                  {{{{"parts/new.yaml", "object: {name: Unread}\n"}}, Outcome::None, {"Old"}},
                   {{{"scenes/level.yaml", "objects: [{instance: parts/new.yaml}]\n"}}, Outcome::Reloaded, {"Unread"}},
                   {{{"parts/new.yaml", "object: {name: Newer}\n"}}, Outcome::Reloaded, {"Newer"}, {"Unread"}}}},
        WatchCase{"AFileMadeAfterAProblemMissedItLoads",
                  {{"scenes/level.yaml", "objects: [{name: Old}]\n"}},
                  {{{{"scenes/level.yaml", "objects: [{instance: parts/later/made.yaml}]\n"}},
                    Outcome::Refused,
                    {"Old"},
                    {},
                    "no content file 'parts/later/made.yaml'"},
                   {{{"parts/later/made.yaml", "object: {name: Made}\n"}}, Outcome::Reloaded, {"Made"}, {"Old"}}}},
        WatchCase{"FilesTheSceneDidNotReadAreNotWatched",
                  {{"scenes/level.yaml", "objects: [{name: Old}]\n"}, {"parts/unused.yaml", "object: {name: U}\n"}},
                  {{{{"scenes/other.yaml", "objects: [{name: Moved}]\n"},
                     {"parts/unused.yaml", "object: {name: V}\n"},
                     {"parts/fresh.yaml", "object: {name: F}\n"}},
                    Outcome::None,
                    {"Old"}}}},
        WatchCase{"TheSceneListIsWatched",
                  {{"scenes/level.yaml", "objects: [{name: Old}]\n"}, {"scenes/level2.yaml", "objects: [{name: Two}]\n"}},
                  {{{{"scenes/scenes.yaml", "scenes: [{name: Other, file: other.yaml}, {name: Level, file: level2.yaml}]\n"}},
                    Outcome::Reloaded,
                    {"Two"},
                    {"Old"},
                    "",
                    [](TestWorld& w) { EXPECT_EQ(w.world.scene_index(), 1); }},
                   {{{"scenes/scenes.yaml", "scenes: [{name: Other, file: other.yaml}]\n"}},
                    Outcome::Refused,
                    {"Two"},
                    {},
                    "content/scenes/scenes.yaml: the scene list has no scene 'Level'"}}},
        WatchCase{"TheWatchFollowsASceneTheGameLoads",
                  {{"scenes/level.yaml", "objects: [{name: Old}]\n"}},
                  {{{{"scenes/other.yaml", "objects: [{name: Moved}]\n"}},
                    Outcome::Reloaded,
                    {"Moved"},
                    {"Old"},
                    "",
                    nullptr,
                    [](TestWorld& w) {
                      // The game changes scene by itself, not through the watch. From then on an
                      // edit of scenes/other.yaml must reload and one of scenes/level.yaml must
                      // give None, the reverse of what held while Level was running.
                      w.world.load_scene("Other");
                      w.frames(1);
                    }},
                   {{{"scenes/level.yaml", "objects: [{name: Unseen}]\n"}}, Outcome::None, {"Moved"}}}}),
    CaseName{});

TEST(ContentWatchText, ShowsTheFirstProblemsAndHowManyMore) {
  TestWorld w;
  ContentFolder folder;
  folder.load_scene(w.world, "objects: [{name: Old}]\n");
  engine::ContentWatch watch(w.world, folder.library(), 0.25);
  std::string broken = "objects:\n";
  for (int i = 0; i < 8; ++i) broken += "  - {name: N" + std::to_string(i) + ", colour: red}\n";
  folder.write("scenes/level.yaml", broken);
  // An hour ahead, so the time differs from the first write's however close together the two come.
  fs::last_write_time(folder.root() / "scenes/level.yaml", fs::file_time_type::clock::now() + std::chrono::hours(1));
  Outcome outcome = Outcome::None;
  for (double t = 0.25; t <= 1.0 && outcome == Outcome::None; t += 0.25) outcome = watch.poll(t);
  ASSERT_EQ(outcome, Outcome::Refused);
  ASSERT_EQ(watch.problems().size(), 8u);
  const std::string text = watch.problems_text(6);
  // The heading counts all eight problems, not just the six shown, and must open the text.
  EXPECT_EQ(text.rfind("Content problems (8)", 0), 0u) << text;
  EXPECT_NE(text.find("content/scenes/level.yaml:3: "), std::string::npos) << text;
  EXPECT_NE(text.find("content/scenes/level.yaml:7: "), std::string::npos) << text;
  EXPECT_EQ(text.find("content/scenes/level.yaml:8: "), std::string::npos) << text;
  EXPECT_NE(text.find("and 2 more"), std::string::npos) << text;
  EXPECT_NE(w.world.find("Old"), nullptr);
}

}  // namespace
}  // namespace rh_test
