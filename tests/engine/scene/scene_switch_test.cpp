// Scene loads from a content root: a requested load happens at the end of
// the frame; objects marked to be kept survive it, everything else is
// destroyed by it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/support/test_world.h"

namespace rh_test {
namespace {

namespace fs = std::filesystem;

// A content root with two scenes, removed afterwards.
class TwoScenes : public testing::Test {
 protected:
  void SetUp() override {
    // `mkdtemp` replaces the six X in place, so this must be a writable array and not a pointer to
    // a literal.
    char pattern[] = "/tmp/rh_scenes_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    fs::create_directories(root_ / "scenes");
    // The order of the list gives the scene index: First is 0 and Second is 1. The folder must
    // exist by now, since an output stream does not create it.
    write("scenes/scenes.yaml",
          "scenes:\n  - {name: First, file: first.yaml}\n  - {name: Second, file: second.yaml}\n");
    write("scenes/first.yaml", R"(
objects:
  - {name: Old, components: [{type: Recorder}]}
  - {name: Keeper, keep: true, components: [{type: Recorder}]}
)");
    write("scenes/second.yaml", "objects: [{name: New, components: [{type: Recorder}]}]\n");
    library_ = std::make_unique<engine::ContentLibrary>(w.world, root_);
    ASSERT_TRUE(library_->open().empty());
    ASSERT_TRUE(w.world.load_scene_now(0));
    // One frame runs and its journal entries are taken away, so a test starts with Old updated
    // once and an empty journal.
    w.frames(1);
    w.take();
  }
  void TearDown() override {
    // The library goes before the files it was opened on and before the world it refers to.
    library_.reset();
    fs::remove_all(root_);
  }
  void write(const std::string& name, const std::string& text) { std::ofstream(root_ / name) << text; }

  TestWorld w;
  fs::path root_;
  std::unique_ptr<engine::ContentLibrary> library_;
};

TEST_F(TwoScenes, RequestedLoadHappensAtTheEndOfTheFrame) {
  // Old had its first update in SetUp, so the second falls into the frame run below. The request
  // is made in the middle of that frame, and the late update that still follows shows that the
  // load waits.
  w.journal.on("Old:update", [](Recorder& r) {
    if (r.updates == 2) r.world().load_scene("Second");
  });
  w.journal.on("Old:late_update", [](Recorder& r) {
    if (r.late_updates == 2) r.note("late update");
  });
  w.frames(1);
  // The old scene is torn down completely before the new one wakes. Keeper adds no entry, so it is
  // neither disabled nor woken again.
  EXPECT_EQ(w.take(), (Entries{"Old:late update", "Old:on_disable", "Old:on_destroy", "New:on_wake", "New:on_enable"}));
  EXPECT_EQ(w.world.scene_name(), "Second");
  EXPECT_EQ(w.world.scene_index(), 1);
}

TEST_F(TwoScenes, KeptObjectsSurviveTheLoadAndEverythingElseGoes) {
  engine::Ref<engine::GameObject> old = w.world.find("Old");
  engine::Ref<Recorder> keeper = w.world.find("Keeper")->get_component<Recorder>();
  w.world.load_scene("Second");
  w.frames(1);
  EXPECT_FALSE(old);
  ASSERT_TRUE(keeper);
  EXPECT_TRUE(keeper->is_live());
  EXPECT_NE(w.world.find("New"), nullptr);
  std::vector<std::string> roots;
  for (const engine::GameObject* r : w.world.roots()) roots.push_back(r->name());
  EXPECT_EQ(roots, (std::vector<std::string>{"Keeper", "New"}));
}

TEST_F(TwoScenes, LastRequestOfAFrameWins) {
  w.world.load_scene("Second");
  // First is already the current scene, so this request loads it again rather than being ignored
  // in favour of Second.
  w.world.load_scene("First");
  w.frames(1);
  EXPECT_EQ(w.world.scene_name(), "First");
  EXPECT_EQ(w.world.find("New"), nullptr);
  EXPECT_NE(w.world.find("Old"), nullptr);
}

TEST_F(TwoScenes, UnknownSceneIsLoggedAndNothingChanges) {
  w.world.load_scene("Third");
  // The name is looked up no later than this frame, and the failure must leave the running scene
  // alone.
  w.frames(1);
  EXPECT_EQ(w.world.scene_name(), "First");
  EXPECT_NE(w.world.find("Old"), nullptr);
  ASSERT_EQ(w.errors().size(), 1u);
  EXPECT_NE(w.errors()[0].find("'Third'"), std::string::npos);
}

}  // namespace
}  // namespace rh_test
