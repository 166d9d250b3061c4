// The content files a scene load was made of, as the library lists them
// after it: the scene file, the files it instances, the stored objects and
// resources it used (also those it asks for once it runs) with the files
// those instance, each once, in the order first met; nothing of the load
// before.
#include <gtest/gtest.h>

#include "tests/support/content_folder.h"
#include "tests/support/test_world.h"

namespace rh_test {
namespace {

namespace fs = std::filesystem;

// Names a stored object, which the library reads on first use.
class Spawner : public engine::Component {
 public:
  engine::StoredObject prefab;
  static void reflect(engine::TypeBuilder<Spawner>& t) { t.field<&Spawner::prefab>("prefab"); }
};

struct FilesReadCase {
  std::string name;
  std::string first;                  // the scene loaded before
  std::string second;                 // the scene whose files are listed
  std::vector<std::string> expected;  // relative to the content root
  std::function<void(TestWorld&)> before_second = nullptr;
  std::function<void(TestWorld&)> after_second = nullptr;  // before the list is read
};
void PrintTo(const FilesReadCase& c, std::ostream* out) { *out << c.name; }

class FilesRead : public testing::TestWithParam<FilesReadCase> {
 protected:
  void SetUp() override {
    engine::register_component<Spawner>("Spawner");
    folder.write("parts/lamp.yaml", "object: {name: Lamp}\n");
    folder.write("parts/street.yaml", "object: {name: Street, children: [{instance: parts/lamp.yaml}]}\n");
    folder.write("stored/Post.yaml", "object: {instance: parts/lamp.yaml, name: Post}\n");
    folder.write("resources/Sign.yaml", "object: {name: Sign, children: [{instance: parts/lamp.yaml}]}\n");
    folder.write("scenes/scenes.yaml", "scenes: [{name: First, file: first.yaml}, {name: Second, file: second.yaml}]\n");
  }
  TestWorld w;
  ContentFolder folder;
};

TEST_P(FilesRead, ListsWhatTheLastLoadWasMadeOf) {
  const FilesReadCase& c = GetParam();
  folder.write("scenes/first.yaml", c.first);
  folder.write("scenes/second.yaml", c.second);
  engine::ContentLibrary library(w.world, folder.root());
  ASSERT_TRUE(library.open().empty());
  ASSERT_TRUE(w.world.load_scene_now(0));
  if (c.before_second) c.before_second(w);
  ASSERT_TRUE(w.world.load_scene_now(1));
  if (c.after_second) c.after_second(w);
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
  std::vector<fs::path> expected;
  for (const std::string& file : c.expected) expected.push_back(fs::canonical(folder.root() / file));
  EXPECT_EQ(library.files_read(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Scene, FilesRead,
    testing::Values(
        FilesReadCase{"TheSceneAndEveryFileItInstancesOnce", "objects: []\n",
                      "objects: [{instance: parts/street.yaml}, {instance: parts/lamp.yaml}]\n",
                      {"scenes/second.yaml", "parts/street.yaml", "parts/lamp.yaml"}},
        FilesReadCase{"AStoredObjectAndTheFilesItInstances", "objects: []\n",
                      "objects: [{name: Depot, components: [{type: Spawner, prefab: Post}]}]\n",
                      {"scenes/second.yaml", "stored/Post.yaml", "parts/lamp.yaml"}},
        FilesReadCase{"AStoredObjectAnEarlierLoadReadStillCounts",
                      "objects: [{name: Depot, components: [{type: Spawner, prefab: Post}]}]\n",
                      "objects: [{name: Yard, components: [{type: Spawner, prefab: Post}]}]\n",
                      {"scenes/second.yaml", "stored/Post.yaml", "parts/lamp.yaml"}},
        FilesReadCase{"AResourceReadWhileTheSceneWakes", "objects: []\n",
                      "objects: [{name: Shop, components: [{type: Recorder}]}]\n",
                      {"scenes/second.yaml", "resources/Sign.yaml", "parts/lamp.yaml"},
                      [](TestWorld& w) {
                        w.journal.on("Shop:on_wake", [](Recorder& r) { r.world().load_resource("Sign"); });
                      }},
        FilesReadCase{"AResourceAskedForOnceTheSceneRuns", "objects: []\n",
                      "objects: [{name: Shop, components: [{type: Recorder}]}]\n",
                      {"scenes/second.yaml", "resources/Sign.yaml", "parts/lamp.yaml"},
                      [](TestWorld& w) {
                        w.journal.on("Shop:on_start", [](Recorder& r) { r.world().load_resource("Sign"); });
                      },
                      [](TestWorld& w) { w.frames(1); }},
        FilesReadCase{"NothingOfTheLoadBefore", "objects: [{instance: parts/street.yaml}]\n", "objects: []\n",
                      {"scenes/second.yaml"}}),
    CaseName{});

}  // namespace
}  // namespace rh_test
