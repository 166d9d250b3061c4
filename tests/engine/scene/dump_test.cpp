// The world dump: YAML with the engine's state under `engine` and every
// object of the scene under `objects`, with each component's reflected fields.
#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <sstream>

#include "engine/scene/dump.h"
#include "tests/support/test_world.h"

namespace rh_test {
namespace {

// The table at the end addresses this scene by position: Hero is objects/0 with Recorder as
// component 0 and Marker as component 1, and Lamp is objects/1. Reordering entries here breaks
// those paths. Recorder's `peer` is left out on purpose, since a case expects it to be dumped as
// null.
constexpr const char* kScene = R"(
objects:
  - name: Hero
    tag: Player
    position: [1, 2, 3]
    components:
      - type: Recorder
        count: 3
        speed: 1.5
        label: brave
        target: Hero/Arm
        lights: [Lamp, ~]
        on_press: {target: Lamp, component: Marker, op: Nothing}
      - {type: Marker, id: 9, enabled: false}
    children:
      - {name: Arm, active: false}
  - {name: Lamp, components: [{type: Marker, id: 4}]}
)";

// Reads `path` ("objects/0/components/1/id") out of a parsed dump.
YAML::Node at(YAML::Node node, const std::string& path) {
  // "objects/1/components/0/id" goes by key, index 1, key, index 0, key, and ends at 4, the id of
  // Lamp's Marker. Assigning to a yaml-cpp node redirects the tree it belongs to instead of
  // copying, so the walk alters the document passed in; give it a freshly parsed one.
  std::istringstream keys(path);
  std::string key;
  // A key missing from a map gives an undefined node, which ends the walk early and which the
  // caller sees as false.
  while (node && std::getline(keys, key, '/')) {
    if (node.IsSequence()) {
      // std::stoul throws on a key that isn't a number, so a path needs an index wherever it meets
      // a list.
      const size_t index = std::stoul(key);
      if (index >= node.size()) return YAML::Node();
      node = node[index];
    } else {
      node = node[key];
    }
  }
  return node;
}

struct DumpCase {
  std::string name;
  std::string path;
  std::string expected;  // the scalar there; "~" for null
};
// googletest finds this by argument lookup and prints the case's name for the parameter.
void PrintTo(const DumpCase& c, std::ostream* out) { *out << c.name; }

class WorldDump : public testing::TestWithParam<DumpCase> {
 protected:
  // Builds a new world and parses a new document on each call, so no case sees what another did to
  // its tree.
  static YAML::Node dumped() {
    TestWorld w;
    // Bindings to unknown operations are content problems, not dump ones.
    w.load(kScene);
    // The engine/time_scale case expects this value; 0.5 is exact in binary.
    w.world.set_time_scale(0.5f);
    w.frames(30);
    return YAML::Load(engine::dump_world(w.world));
  }
};

TEST_P(WorldDump, HoldsTheValue) {
  const YAML::Node node = at(dumped(), GetParam().path);
  ASSERT_TRUE(node) << GetParam().path << " is missing";
  if (GetParam().expected == "~") {
    EXPECT_TRUE(node.IsNull()) << GetParam().path;
  } else {
    // Checked before the text, because Scalar() on a null node also returns a string. The
    // comparison is textual: "3" would not match a dumped "3.0".
    ASSERT_TRUE(node.IsScalar()) << GetParam().path;
    EXPECT_EQ(node.Scalar(), GetParam().expected) << GetParam().path;
  }
}

TEST(WorldDumpNumbers, GameTimeIsRealTimeTimesScale) {
  TestWorld w;
  w.world.set_time_scale(0.5f);
  w.frames(30);
  const YAML::Node doc = YAML::Load(engine::dump_world(w.world));
  // Thirty frames at half speed come to 15 frames of game time; the tolerance absorbs rounding.
  EXPECT_NEAR(doc["engine"]["game_time"].as<double>(), 30 * TestWorld::kFrame * 0.5, 1e-6);
  EXPECT_EQ(doc["engine"]["time_scale"].as<float>(), 0.5f);
  EXPECT_EQ(doc["objects"].size(), 0u);
}

TEST(WorldDumpNumbers, EveryReflectedFieldOfEveryComponentIsWritten) {
  TestWorld w;
  w.load(kScene);
  const YAML::Node doc = YAML::Load(engine::dump_world(w.world));
  const YAML::Node hero = doc["objects"][0]["components"];
  // Stops here on a mismatch, as the loops below index both components.
  ASSERT_EQ(hero.size(), 2u);
  // The names come from reflection, so a newly reflected field is covered without editing this
  // test. Only presence is checked: a field dumped as null still passes.
  for (const engine::FieldInfo& f : engine::TypeOf<Recorder>::info().fields)
    EXPECT_TRUE(hero[0][f.name]) << "Recorder field " << f.name;
  for (const engine::FieldInfo& f : engine::TypeOf<Marker>::info().fields)
    EXPECT_TRUE(hero[1][f.name]) << "Marker field " << f.name;
}

// The scene index is -1 because dumped() loads its text directly, not as a numbered scene.
INSTANTIATE_TEST_SUITE_P(
    Scene, WorldDump,
    testing::Values(DumpCase{"EngineTimeScale", "engine/time_scale", "0.5"},
                    DumpCase{"EngineSceneIndexWithoutALoadedScene", "engine/scene_index", "-1"},
                    DumpCase{"EngineSceneName", "engine/scene_name", ""},
                    DumpCase{"RootsInOrder", "objects/1/name", "Lamp"},
                    DumpCase{"ObjectTag", "objects/0/tag", "Player"},
                    DumpCase{"ObjectActiveFlag", "objects/0/active", "true"},
                    DumpCase{"ObjectPosition", "objects/0/position/2", "3"},
                    DumpCase{"InactiveChildIsWritten", "objects/0/children/0/name", "Arm"},
                    DumpCase{"InactiveChildsFlag", "objects/0/children/0/active", "false"},
                    DumpCase{"ComponentType", "objects/0/components/0/type", "Recorder"},
                    DumpCase{"ComponentEnabledFlag", "objects/0/components/1/enabled", "false"},
                    DumpCase{"IntField", "objects/0/components/0/count", "3"},
                    DumpCase{"FloatField", "objects/0/components/0/speed", "1.5"},
                    DumpCase{"TextField", "objects/0/components/0/label", "brave"},
                    DumpCase{"ReferenceAsPath", "objects/0/components/0/target", "Hero/Arm"},
                    DumpCase{"EmptyReference", "objects/0/components/0/peer", "~"},
                    DumpCase{"ListOfReferences", "objects/0/components/0/lights/0", "Lamp"},
                    DumpCase{"EmptyListElement", "objects/0/components/0/lights/1", "~"},
                    DumpCase{"BindingTarget", "objects/0/components/0/on_press/target", "Lamp"},
                    DumpCase{"BindingOperation", "objects/0/components/0/on_press/op", "Nothing"},
                    DumpCase{"SecondComponentField", "objects/0/components/1/id", "9"},
                    DumpCase{"FieldOfAnotherRoot", "objects/1/components/0/id", "4"}),
    CaseName{});

}  // namespace
}  // namespace rh_test
