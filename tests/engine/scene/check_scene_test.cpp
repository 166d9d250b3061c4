// The check of one scene before live editing loads it: the problems it finds
// are those a load of that scene logs (the scene list's and the catalogue's
// included, and those of the resources named), and it wakes nothing.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/content_folder.h"
#include "tests/support/test_world.h"

namespace rh_test {
namespace {

namespace fs = std::filesystem;

// Names a stored object, which the library reads on first use.
class Crate : public engine::Component {
 public:
  engine::StoredObject prefab;
  static void reflect(engine::TypeBuilder<Crate>& t) { t.field<&Crate::prefab>("prefab"); }
};

struct CheckSceneCase {
  std::string name;
  std::map<std::string, std::string> files;  // scenes/level.yaml is the scene checked
  std::vector<std::string> resources = {};    // asked for once the scene runs
  size_t problems = 1;
};
void PrintTo(const CheckSceneCase& c, std::ostream* out) { *out << c.name; }

class CheckScene : public testing::TestWithParam<CheckSceneCase> {
 protected:
  void SetUp() override { engine::register_component<Crate>("Crate"); }
};

std::vector<std::string> sorted(std::vector<std::string> lines) {
  std::sort(lines.begin(), lines.end());
  return lines;
}

TEST_P(CheckScene, FindsWhatALoadOfTheSceneLogs) {
  const CheckSceneCase& c = GetParam();
  ContentFolder folder;
  folder.write("scenes/scenes.yaml", "scenes: [{name: Level, file: level.yaml}]\n");
  for (const auto& [file, text] : c.files) folder.write(file, text);

  // The load, as the game makes it.
  TestWorld loaded;
  engine::ContentLibrary library(loaded.world, folder.root());
  library.open();
  loaded.world.load_scene_now(0);
  for (const std::string& name : c.resources) loaded.world.load_resource(name);
  std::vector<std::string> logged;
  for (const std::string& line : loaded.errors()) logged.push_back(line.substr(std::string("error: ").size()));

  // The check wakes nothing: a component woken in a scratch world could
  // publish itself in place of the running game's.
  loaded.take();
  std::vector<fs::path> files;
  std::vector<std::string> found;
  for (const engine::Problem& p : engine::ContentLibrary::check_scene(folder.root(), "Level", c.resources, &files))
    found.push_back(p.to_string());

  EXPECT_EQ(found.size(), c.problems) << (found.empty() ? "" : found.front());
  EXPECT_EQ(sorted(found), sorted(logged));
  EXPECT_EQ(loaded.take(), Entries{});
  // The files it read are those the load read (the resources asked for since included).
  EXPECT_EQ(files, library.files_read());
}

INSTANTIATE_TEST_SUITE_P(
    Problems, CheckScene,
    testing::Values(
        CheckSceneCase{"ACleanScene",
                       {{"scenes/level.yaml",
                         "objects: [{instance: parts/lamp.yaml}, {name: Probe, components: [{type: Recorder}]}]\n"},
                        {"parts/lamp.yaml", "object: {name: Lamp}\n"}},
                       {},
                       0},
        CheckSceneCase{"AnUnknownFieldOfTheScene",
                       {{"scenes/level.yaml", "objects: [{name: A, components: [{type: Marker, idd: 2}]}]\n"}}},
        CheckSceneCase{"APartThatDoesNotParse",
                       {{"scenes/level.yaml", "objects: [{instance: parts/lamp.yaml}]\n"},
                        {"parts/lamp.yaml", "object: {name: Lamp\n"}}},
        CheckSceneCase{"AnInstanceOfAMissingFile", {{"scenes/level.yaml", "objects: [{instance: parts/gone.yaml}]\n"}}},
        CheckSceneCase{"AStoredObjectWithAnUnknownType",
                       {{"scenes/level.yaml", "objects: [{name: Yard, components: [{type: Crate, prefab: Box}]}]\n"},
                        {"stored/Box.yaml", "object: {name: Box, components: [{type: Nope}]}\n"}}},
        CheckSceneCase{"AListShorterThanItsComponentNeeds",
                       {{"scenes/level.yaml", "objects: [{name: A}, {name: S, components: [{type: Shelf, slots: [A]}]}]\n"}}},
        CheckSceneCase{"AResourceTheSceneAsksFor",
                       {{"scenes/level.yaml", "objects: [{name: Shop}]\n"},
                        {"resources/Sign.yaml", "object: {name: Sign, components: [{type: Marker, id: high}]}\n"}},
                       {"Sign"}},
        CheckSceneCase{"TheSceneListNamesAMissingFile",
                       {{"scenes/scenes.yaml", "scenes: [{name: Level, file: level.yaml}, {name: Gone, file: gone.yaml}]\n"},
                        {"scenes/level.yaml", "objects: []\n"}}},
        CheckSceneCase{"TheCatalogueNamesAMissingFile",
                       {{"assets/assets.yaml", "sprite:\n  flyImg: {file: fly.png}\n"},
                        {"scenes/level.yaml", "objects: []\n"}}}),
    CaseName{});

TEST(CheckSceneList, ASceneNoLongerListedIsAProblemOfTheList) {
  ContentFolder folder;
  folder.write("scenes/scenes.yaml", "scenes: [{name: Menu, file: menu.yaml}]\n");
  folder.write("scenes/menu.yaml", "objects: []\n");
  const engine::Problems problems = engine::ContentLibrary::check_scene(folder.root(), "Level");
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems.front().to_string(), "content/scenes/scenes.yaml: the scene list has no scene 'Level'");
}

}  // namespace
}  // namespace rh_test
