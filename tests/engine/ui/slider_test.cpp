/*
 * Checks a Slider from its value rule up to its drawing: how a number is constrained, how fill and
 * handle follow it, when on_value_changed runs, and how pointers on the track set it. Values
 * arrive through loading, set_value, set_value_without_notify or the PointerRouter, and the same
 * constraint and placing of the parts is expected each way. A Recorder object counts the
 * notifications. Its entries are emptied whenever they are read, while its count keeps adding up,
 * so the order of checks matters.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/register_types.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/slider.h"
#include "tests/support/test_world.h"

namespace engine {
namespace {

const Vec2 kScreen{1280.f, 720.f};  // the reference size: one screen pixel per reference pixel

// Volume: a whole-number slider 0..10 on a 200 x 20 track from (100, 100),
// which passes its value to Recorder.Add and pings. Sensitivity: a vertical
// 0..1 slider on a 20 x 200 track from (400, 100), whose Add keeps its own
// argument.
const char* const kSliders = R"(
objects:
  - name: Rec
    components: [{type: Recorder}]
  - name: Canvas
    components: [{type: Canvas}]
    children:
      - name: Volume
        components:
          - {type: UiRect, anchor_min: [0, 0], anchor_max: [0, 0], offset_min: [100, 100], offset_max: [300, 120]}
          - {type: Image}
          - type: Slider
            min_value: 0
            max_value: 10
            value: 4
            whole_numbers: true
            fill: Canvas/Volume/Fill
            handle: Canvas/Volume/Handle
            on_value_changed:
              - {target: Rec, component: Recorder, op: Add, arg: 0}
              - {target: Rec, component: Recorder, op: Ping}
        children:
          - name: Fill
            components: [{type: UiRect}, {type: Image}]
          - name: Handle
            components:
              - {type: UiRect, anchor_min: [0, 0], anchor_max: [0, 1], offset_min: [-5, -4], offset_max: [5, 4]}
              - {type: Image}
      - name: Sensitivity
        components:
          - {type: UiRect, anchor_min: [0, 0], anchor_max: [0, 0], offset_min: [400, 100], offset_max: [420, 300]}
          - type: Slider
            vertical: true
            value: 7
            fill: Canvas/Sensitivity/Fill
            handle: Canvas/Sensitivity/Handle
            on_value_changed: [{target: Rec, component: Recorder, op: Add, arg: 1}]
        children:
          - name: Fill
            components: [{type: UiRect}, {type: Image}]
          - name: Handle
            components:
              - {type: UiRect, anchor_min: [0, 0], anchor_max: [1, 0], offset_min: [-4, -5], offset_max: [4, 5]}
)";

// Each test gets a freshly loaded pair of sliders; entries recorded while loading are thrown away.
class SliderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    register_engine_types();
    const Problems problems = w.load(kSliders);
    ASSERT_TRUE(problems.empty()) << problems.front().message;
    w.take();
  }

  // These helpers take a slider's short name and dereference the lookup directly, so the name must
  // be one from kSliders.
  Slider& slider(const std::string& name) { return *w.object("Canvas/" + name).get_component<Slider>(); }
  Image& fill(const std::string& name) { return *w.object("Canvas/" + name + "/Fill").get_component<Image>(); }
  UiRect& handle(const std::string& name) { return *w.object("Canvas/" + name + "/Handle").get_component<UiRect>(); }
  // Counts the pings since the last call and empties the recorder on the way, so a second call in
  // a row returns 0. Entries from Add are dropped with them.
  int pings() {
    int n = 0;
    for (const std::string& e : w.take()) n += e == "Rec:Ping";
    return n;
  }

  rh_test::TestWorld w;
  PointerRouter router;
};

// a and b are the two ends in either order; expected is compared exactly.
struct ConstrainCase {
  float value, a, b;
  bool whole;
  float expected;
};

TEST(SliderConstrain, ClampsBetweenTheEndsAndRoundsWholeNumbersInside) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Whole numbers must stay inside the range: 2.5 in 0.5..2.5 would round to 3, which is outside,
  // so the result is 2. In 0.2..0.8 there is no whole number at all and 0.3 is kept. NaN becomes
  // the lower end, and with whole numbers the first one inside, so 3.5..7 gives 4.
  const ConstrainCase cases[] = {
      {0.5f, 0.f, 1.f, false, 0.5f},   {-1.f, 0.f, 1.f, false, 0.f},     {2.f, 0.f, 1.f, false, 1.f},
      {12.f, 10.f, 0.f, false, 10.f},  {-3.f, 10.f, 0.f, false, 0.f},    {5.5f, 10.f, 0.f, false, 5.5f},
      {2.4f, 0.f, 10.f, true, 2.f},    {2.5f, 0.f, 10.f, true, 3.f},     {-0.4f, -5.f, 5.f, true, 0.f},
      {11.f, 0.f, 10.f, true, 10.f},   {2.5f, 0.5f, 2.5f, true, 2.f},    {0.5f, 0.5f, 2.5f, true, 1.f},
      {0.3f, 0.2f, 0.8f, true, 0.3f},  {nan, 0.f, 1.f, false, 0.f},      {nan, 3.5f, 7.f, true, 4.f},
  };
  for (const ConstrainCase& c : cases)
    EXPECT_EQ(Slider::constrain(c.value, c.a, c.b, c.whole), c.expected)
        << c.value << " in " << c.a << ".." << c.b << (c.whole ? " whole" : "");
}

TEST_F(SliderTest, LoadedValuesAreConstrainedAndPlaceTheParts) {
  EXPECT_EQ(slider("Volume").value(), 4.f);
  EXPECT_EQ(fill("Volume").fill_amount(), 0.4f);
  EXPECT_TRUE(fill("Volume").filled) << "the slider makes its fill a filled image";
  EXPECT_EQ(fill("Sensitivity").fill_method, Image::kFillVertical);

  // An out-of-range value in a file is not reported as a problem; it is quietly brought to the
  // nearest end.
  rh_test::TestWorld other;
  const Problems problems = other.load(R"(
objects:
  - name: Loud
    components: [{type: Slider, min_value: 0, max_value: 10, value: 40}]
)");
  ASSERT_TRUE(problems.empty());
  EXPECT_EQ(other.object("Loud").get_component<Slider>()->value(), 10.f);
}

// The expected fill is a fraction of the range, whatever the slider's own units are.
struct PartsCase {
  const char* slider;
  float value;
  float fill;
  Vec2 handle_centre;  // screen pixels
};

TEST_F(SliderTest, FillAndHandleFollowTheValue) {
  // The handle's centre sits at 100 + 200 * fraction along the track. 2.6 rounds to 3 before it is
  // placed, so the fraction is 0.3 and x is 160, not 152. The vertical slider applies the same sum
  // to y.
  const PartsCase cases[] = {
      {"Volume", 0.f, 0.f, {100.f, 110.f}},
      {"Volume", 2.6f, 0.3f, {160.f, 110.f}},  // rounded to 3
      {"Volume", 10.f, 1.f, {300.f, 110.f}},
      {"Sensitivity", 0.25f, 0.25f, {410.f, 150.f}},
      {"Sensitivity", 1.f, 1.f, {410.f, 300.f}},
  };
  for (const PartsCase& c : cases) {
    slider(c.slider).set_value(c.value);
    EXPECT_FLOAT_EQ(fill(c.slider).fill_amount(), c.fill) << c.slider << " " << c.value;
    // The handle's offsets are equal on both sides, so the centre of its rect is exactly the
    // anchor that the slider moves.
    const ScreenRect at = handle(c.slider).screen_rect(kScreen);
    EXPECT_FLOAT_EQ(at.center().x, c.handle_centre.x) << c.slider << " " << c.value;
    EXPECT_FLOAT_EQ(at.center().y, c.handle_centre.y) << c.slider << " " << c.value;
  }
}

TEST_F(SliderTest, OnValueChangedRunsOnlyWhenTheValueChanges) {
  Slider& volume = slider("Volume");
  rh_test::Recorder& rec = w.recorder("Rec");

  EXPECT_FALSE(volume.set_value(4.f)) << "already 4";
  EXPECT_FALSE(volume.set_value(4.3f)) << "rounds to 4";
  // The result and the notification are decided after constraining: -1 becomes 0, which differs
  // from 4.
  EXPECT_TRUE(volume.set_value(-1.f));
  EXPECT_EQ(volume.value(), 0.f);
  EXPECT_EQ(pings(), 1) << "4 to 0 is a change";
  EXPECT_EQ(rec.count, 0) << "the whole-number slider passed its value, 0";

  EXPECT_TRUE(volume.set_value(7.f));
  EXPECT_EQ(pings(), 1);
  EXPECT_EQ(rec.count, 7) << "7 passed in place of the binding's own 0";
  EXPECT_TRUE(volume.set_value(12.f));
  EXPECT_EQ(volume.value(), 10.f);
  EXPECT_EQ(rec.count, 17) << "clamped to 10, a change";
  EXPECT_FALSE(volume.set_value(11.f)) << "clamped to 10 again: no change";
  EXPECT_EQ(pings(), 1);

  // Skips on_value_changed but not the constraint or the parts, so count stays at 17.
  volume.set_value_without_notify(2.f);
  EXPECT_EQ(volume.value(), 2.f);
  EXPECT_EQ(pings(), 0);
  EXPECT_EQ(fill("Volume").fill_amount(), 0.2f) << "the parts move all the same";

  Slider& sensitivity = slider("Sensitivity");
  // Loaded as 7 in a 0..1 range, this slider starts at 1, which makes 0.5 a real change. The two
  // changes add 1 each, taking count from 17 to 19.
  EXPECT_TRUE(sensitivity.set_value(0.5f));
  EXPECT_TRUE(sensitivity.set_value(0.55f));
  EXPECT_FALSE(sensitivity.set_value(0.55f));
  EXPECT_EQ(rec.count, 19) << "a slider of fractions runs Add with its own argument, once per change";
}

// values needs one entry for each point of path, as both are read with the same index.
struct PointerCase {
  const char* name;
  const char* slider;
  bool interactable;
  std::vector<Vec2> path;  // down at the first point, moved through the rest, lifted at the last
  std::vector<float> values;  // after each point
};

TEST_F(SliderTest, DraggingAndTappingOnTheTrackSetTheValue) {
  // Only the position along the track counts once the press has begun: at (231, 300) the pointer
  // is far above it, yet 131 / 200 of 10 is 6.55, rounded to 7. Beyond the ends the value clamps,
  // and it follows again on the way back.
  const PointerCase cases[] = {
      {"tap", "Volume", true, {{260.f, 110.f}}, {8.f}},
      {"drag along and past both ends",
       "Volume",
       true,
       {{100.f, 105.f}, {200.f, 110.f}, {231.f, 300.f}, {900.f, 110.f}, {20.f, 110.f}, {180.f, 0.f}},
       {0.f, 5.f, 7.f, 10.f, 0.f, 4.f}},
      {"vertical", "Sensitivity", true, {{410.f, 150.f}, {0.f, 250.f}}, {0.25f, 0.75f}},
      {"not interactable", "Volume", false, {{260.f, 110.f}, {120.f, 110.f}}, {4.f, 4.f}},
  };
  for (const PointerCase& c : cases) {
    Slider& s = slider(c.slider);
    s.interactable = c.interactable;
    // Rows share the sliders, so each starts from a known value. Wrapping the name in a string
    // makes == compare the text and not two pointers.
    s.set_value_without_notify(c.slider == std::string("Volume") ? 4.f : 0.f);
    // True for the disabled slider as well: it still takes the pointer, but its value stays put.
    ASSERT_TRUE(router.down(w.world, 1, c.path[0], kScreen)) << c.name;
    EXPECT_FLOAT_EQ(s.value(), c.values[0]) << c.name << " down";
    for (size_t i = 1; i < c.path.size(); ++i) {
      router.move(1, c.path[i]);
      EXPECT_FLOAT_EQ(s.value(), c.values[i]) << c.name << " move " << i;
    }
    router.up(1, c.path.back());
    EXPECT_FLOAT_EQ(s.value(), c.values.back()) << c.name << " up";
    EXPECT_FALSE(router.holds(1)) << c.name;
    // On Volume this point would mean 10, so a router that had kept the pointer would show up
    // here.
    router.move(1, {300.f, 110.f});
    EXPECT_FLOAT_EQ(s.value(), c.values.back()) << c.name << ": a lifted pointer moves nothing";
  }
}

TEST_F(SliderTest, DrawsTrackFillAndHandleFadingTogetherWhenNotInteractable) {
  Slider& volume = slider("Volume");
  volume.set_value(3.f);
  for (const bool interactable : {true, false}) {
    volume.interactable = interactable;
    UiDrawList list;
    list.build(w.world, kScreen);
    // The pointers refer into list, which lives for one pass of the loop, as does this vector.
    std::vector<const UiDrawItem*> parts;  // of the Volume slider, in drawing order
    // The path prefix takes in the track and its two children and leaves out the other slider.
    for (const UiDrawItem& item : list.items())
      if (item.source->game_object().path().starts_with("Canvas/Volume")) parts.push_back(&item);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0]->source, w.object("Canvas/Volume").get_component<Image>()) << "the track first";
    EXPECT_EQ(parts[1]->source, &fill("Volume"));
    EXPECT_FLOAT_EQ(parts[1]->fill, 0.3f);
    EXPECT_EQ(parts[1]->fill_method, Image::kFillHorizontal);
    // 3 of 10 puts the centre at x 160; the handle's offsets of -5 and -4 give the corner (155,
    // 96).
    EXPECT_EQ(parts[2]->rect.min, Vec2(155.f, 96.f)) << "the handle over the fill, at 3 of 10";
    // The images keep full alpha of their own, so the faded value is the constant itself, on all
    // three parts.
    const float alpha = interactable ? 1.f : UiDrawList::kNotInteractableAlpha;
    for (const UiDrawItem* part : parts) EXPECT_FLOAT_EQ(part->color.a, alpha) << (interactable ? "shown" : "faded");
  }
}

TEST_F(SliderTest, ContentCheckNamesAnEmptyRangeAndAStrayHandle) {
  struct CheckCase {
    const char* fields;
    const char* problem;  // part of the one problem reported
  };
  // Equal ends leave no range to place a value in. Swapped ends are a different matter: constrain
  // accepts them, so only equality is reported.
  const CheckCase cases[] = {
      {"min_value: 3, max_value: 3", "Slider on 'Track': min_value and max_value must differ"},
      {"handle: Elsewhere", "Slider on 'Track': handle 'Elsewhere' is not a child of the track"},
  };
  for (const CheckCase& c : cases) {
    rh_test::TestWorld other;
    const Problems problems = other.load(std::string(R"(
objects:
  - name: Elsewhere
    components: [{type: UiRect}]
  - name: Track
    components: [{type: Slider, )") + c.fields + "}]\n");
    // Fatal, so that problems[0] below exists.
    ASSERT_EQ(problems.size(), 1u) << c.fields;
    EXPECT_NE(problems[0].message.find(c.problem), std::string::npos) << problems[0].message;
  }
}

TEST_F(SliderTest, APointerOffTheTrackMissesIt) {
  // x is in the middle of the track, but its top edge is at y 120, 10 pixels below the pointer.
  EXPECT_FALSE(router.down(w.world, 1, {200.f, 130.f}, kScreen));
  EXPECT_EQ(slider("Volume").value(), 4.f);
}

}  // namespace
}  // namespace engine
