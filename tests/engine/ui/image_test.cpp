/*
 * Checks that an image's fill amount reads as a number from 0 to 1 whichever way it got there:
 * through the setter, from a loaded scene, or on an object that has not been active yet. The first
 * two share one table of inputs and expected results.
 */
#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <cmath>
#include <limits>

#include "engine/core/world.h"
#include "engine/register_types.h"
#include "engine/scene/scene_reader.h"
#include "engine/ui/image.h"

namespace engine {
namespace {

class ImageTest : public ::testing::Test {
 protected:
  void SetUp() override { register_engine_types(); }

  void load(const std::string& yaml) {
    Problems problems;
    read_scene(world, YAML::Load(yaml), "image_test.yaml", {}, problems);
    for (const Problem& p : problems) ADD_FAILURE() << p.to_string();
  }

  World world;
};

struct FillCase {
  float given;
  float expected;
};

// NaN needs a rule of its own, as it compares false with both limits and could slip through a
// plain clamp. It becomes 0, while infinity becomes 1 like any number above the range.
const FillCase kFillCases[] = {
    {-1.f, 0.f}, {0.f, 0.f}, {0.5f, 0.5f}, {1.f, 1.f}, {2.f, 1.f},
    {std::numeric_limits<float>::quiet_NaN(), 0.f}, {std::numeric_limits<float>::infinity(), 1.f},
};

TEST_F(ImageTest, SetFillAmountClampsToZeroOne) {
  Image& image = world.create_object("Bar").add_component<Image>();
  for (const FillCase& c : kFillCases) {
    image.set_fill_amount(c.given);
    EXPECT_EQ(image.fill_amount(), c.expected) << "set " << c.given;
  }
}

TEST_F(ImageTest, LoadedFillAmountIsClamped) {
  for (const FillCase& c : kFillCases) {
    if (!std::isfinite(c.given)) continue;  // not writable as a scene number
    World w;
    Problems problems;
    // std::to_string writes six decimals, such as 0.500000, which is exact for the finite values
    // in the table.
    const std::string yaml = "objects:\n  - name: Bar\n    components:\n      - type: Image\n        fill_amount: " +
                             std::to_string(c.given) + "\n";
    read_scene(w, YAML::Load(yaml), "image_test.yaml", {}, problems);
    ASSERT_TRUE(problems.empty()) << problems.front().to_string();
    const Image* image = w.find("Bar")->get_component<Image>();
    EXPECT_EQ(image->fill_amount(), c.expected) << "loaded " << c.given;
  }
}

TEST_F(ImageTest, FillAmountOfAnInactiveObjectReadsClamped) {
  // Not yet woken: the getter clamps what the loader wrote.
  load(R"(
objects:
  - name: Bar
    active: false
    components:
      - {type: Image, fill_amount: 3, filled: true, fill_method: 2, color: [1, 0, 0, 1], sprite: bar_red}
)");
  GameObject* bar = nullptr;
  // Visits inactive objects too. The scene holds a single object, so the last one seen is Bar.
  world.for_each_object([&](GameObject& o) { bar = &o; });
  const Image* image = bar->get_component<Image>();
  EXPECT_EQ(image->fill_amount(), 1.f);
  EXPECT_TRUE(image->filled);
  EXPECT_EQ(image->fill_method, Image::kFillRadial);
  EXPECT_EQ(image->color, Vec4(1, 0, 0, 1));
  EXPECT_EQ(image->sprite.name, "bar_red");
}

}  // namespace
}  // namespace engine
