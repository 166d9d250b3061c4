// The content check for trigger volumes no body can reach: wholly inside or
// under a static solid box. Each case is a small scene read as content is.
#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <string>

#include "engine/core/world.h"
#include "engine/register_types.h"
#include "engine/scene/scene_reader.h"
#include "tests/support/test_world.h"

namespace engine {
namespace {

struct ReachCase {
  std::string name;
  // Spliced into Water's flow map after its name and tag, so it has no enclosing braces and must
  // start with a key.
  std::string water;   // the trigger object's position, scale and components, YAML flow
  bool reported;
};

// Ground: a static box 100 m across whose top is at height 0.
constexpr const char* kGround = R"(
  - name: Ground
    scale: [100, 1, 100]
    components: [{type: BoxCollider, center: [0, -0.5, 0], size: [1, 1, 1]}]
)";

class TriggerReach : public testing::TestWithParam<ReachCase> {};

TEST_P(TriggerReach, ReportsVolumesNoBodyCanTouch) {
  const ReachCase& c = GetParam();
  register_engine_types();
  World world;
  const std::string yaml = std::string("objects:") + kGround + "\n  - {name: Water, tag: Water, " + c.water + "}\n";
  Problems problems;
  read_scene(world, YAML::Load(yaml), "reach.yaml", {}, problems);
  if (!c.reported) {
    EXPECT_TRUE(problems.empty()) << problems.front().to_string();
    return;
  }
  // Stops here on any other count, because front() below needs an element.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems.front().file, "reach.yaml");
  EXPECT_EQ(problems.front().line, 6) << "the trigger's own line";
  const std::string text = problems.front().to_string();
  for (const char* part : {"'Water'", "'Ground'", "no body can reach it"})
    EXPECT_NE(text.find(part), std::string::npos) << part << " not in: " << text;
}

// Centred on its object and 1 m high, so it reaches 0.5 m above and below the object's position.
constexpr const char* kTrigger = "components: [{type: BoxCollider, is_trigger: true, size: [10, 1, 10]}]";

// The ground fills heights -1 to 0 and x -50 to 50. At y -0.5 the trigger's top is exactly 0,
// which still counts as covered; at -0.4 it is 0.1 and sticks out. At x 48 it runs to 53, past the
// edge. The sphere spans -3 to -1, wholly below the ground's underside. A trigger with a Rigidbody
// is not reported even where a static one is.
INSTANTIATE_TEST_SUITE_P(
    , TriggerReach,
    testing::Values(
        ReachCase{"SunkUnderTheGround", std::string("position: [0, -0.5, 0], ") + kTrigger, true},
        ReachCase{"FlushUnderTheTop", std::string("position: [0, -0.5, 0], scale: [1, 0.999, 1], ") + kTrigger, true},
        ReachCase{"StandingOnTheGround", std::string("position: [0, 0.5, 0], ") + kTrigger, false},
        ReachCase{"PokingAboveTheTop", std::string("position: [0, -0.4, 0], ") + kTrigger, false},
        ReachCase{"OverTheEdge", std::string("position: [48, -0.5, 0], ") + kTrigger, false},
        ReachCase{"ASolidBoxIsNoTrigger", "position: [0, -0.5, 0], components: [{type: BoxCollider, size: [10, 1, 10]}]",
                  false},
        ReachCase{"MovesWithItsBody",
                  std::string("position: [0, -0.5, 0], components: [{type: Rigidbody}, {type: BoxCollider, is_trigger: "
                              "true, size: [10, 1, 10]}]"),
                  false},
        ReachCase{"ASphereUnderTheGround",
                  "position: [0, -2, 0], components: [{type: SphereCollider, is_trigger: true, radius: 1}]", true}),
    rh_test::CaseName{});

}  // namespace
}  // namespace engine
