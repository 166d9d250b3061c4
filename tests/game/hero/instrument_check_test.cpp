// The content check of the hero's instruments: one that is dropped falls on
// its box collider, so each instrument needs one.
#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <string>

#include "engine/core/world.h"
#include "engine/register_types.h"
#include "engine/scene/scene_reader.h"
#include "game/register_types.h"

namespace {

// A hero with four instruments, the third without its box.
std::string hero_scene() {
  // Builds two lists in step: the paths the RobotController refers to and the children those paths
  // lead to. For i = 1 they gain ", Hero/Carried/P1" and ", {name: P1}"; the first entry gets no
  // comma.
  std::string patients, children;
  for (int i = 0; i < 20; ++i) {
    patients += (i ? ", " : "") + std::string("Hero/Carried/P") + std::to_string(i);
    children += (i ? ", " : "") + std::string("{name: P") + std::to_string(i) + "}";
  }
  const std::string box = "components: [{type: BoxCollider, enabled: false, size: [0.2, 0.6, 0.2]}]";
  // The whole RobotController entry stays on the fourth line of the text, since the test checks
  // that line number; a line added above it would shift the result.
  return "objects:\n"
         "  - name: Hero\n"
         "    components:\n"
         "      - {type: RobotController, Instruments: [Hero/Tools/Cutter, Hero/Tools/Kit, Hero/Tools/Spray, "
         "Hero/Tools/Cones], patient: [" + patients + "]}\n"
         "    children:\n"
         "      - {name: Carried, children: [" + children + "]}\n"
         "      - name: Tools\n"
         "        children:\n"
         "          - {name: Cutter, " + box + ", children: [{name: Effect}]}\n"
         "          - {name: Kit, " + box + ", children: [{name: Effect}]}\n"
         "          - {name: Spray, children: [{name: Effect}]}\n"
         "          - {name: Cones, " + box + ", children: [{name: Effect}]}\n";
}

// Both registrations come before read_scene, since the scene names its component types. Exactly
// one problem is expected, so the three boxed instruments must pass although their boxes are
// disabled.
TEST(InstrumentCheck, NamesTheInstrumentThatWouldFallThroughTheGround) {
  engine::register_engine_types();
  game::register_types();
  engine::World world;
  engine::Problems problems;
  engine::read_scene(world, YAML::Load(hero_scene()), "hero.yaml", {}, problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems.front().file, "hero.yaml");
  EXPECT_EQ(problems.front().line, 4) << "the RobotController's line";
  const std::string text = problems.front().to_string();
  // The index counts from zero, so Instruments[2] is the third entry, Spray.
  for (const char* part : {"Instruments[2]", "'Spray'", "BoxCollider"})
    EXPECT_NE(text.find(part), std::string::npos) << part << " not in: " << text;
}

}  // namespace
