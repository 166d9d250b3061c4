/*
 * Checks which control of an interface a point falls on, and which items the interface draws. The
 * hit tests load one fixed scene, collect its controls with their screen rects and ask for the
 * top-most one at a point; changing the scene and asking again shows what stops a control from
 * being found. The drawing test builds a draw list from a second scene, presses a button, moves a
 * joystick and builds again. A change to the world shows only after a new collect or build.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/register_types.h"
#include "engine/ui/button.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/hit_test.h"
#include "engine/ui/image.h"
#include "engine/ui/touch_controls.h"
#include "tests/support/test_world.h"

namespace engine {
namespace {

// The points tested below are read straight off the offsets in kInterface: at this size one unit
// there is one pixel.
const Vec2 kScreen{1280.f, 720.f};

// Two canvases. On the first: Back (a big button), Front (a button drawn
// over Back's middle, being its later sibling), Panel/Inner (a button in a
// panel), and a hidden button. The second canvas is drawn first (lower
// sort order) though it comes later in the file.
const char* const kInterface = R"(
objects:
  - name: Canvas
    components:
      - {type: Canvas, sort_order: 1}
    children:
      - name: Back
        components:
          - {type: UiRect, anchor_min: [0, 0], anchor_max: [0, 0], offset_min: [100, 100], offset_max: [500, 400]}
          - {type: Button}
      - name: Front
        components:
          - {type: UiRect, anchor_min: [0, 0], anchor_max: [0, 0], offset_min: [200, 200], offset_max: [300, 300]}
          - {type: Button}
      - name: Panel
        components:
          - {type: UiRect, anchor_min: [1, 1], anchor_max: [1, 1], offset_min: [-400, -300], offset_max: [-100, -100]}
        children:
          - name: Inner
            components:
              - {type: UiRect, anchor_min: [0, 0], anchor_max: [0.5, 0.5]}
              - {type: Button}
      - name: Hidden
        active: false
        components:
          - {type: UiRect, anchor_min: [0, 0], anchor_max: [0, 0], offset_min: [220, 220], offset_max: [280, 280]}
          - {type: Button}
  - name: Lower
    components:
      - {type: Canvas, sort_order: 0}
    children:
      - name: Underneath
        components:
          - {type: UiRect, anchor_min: [0, 0], anchor_max: [0, 0], offset_min: [0, 0], offset_max: [150, 150]}
          - {type: OnScreenButton, control: jump}
)";

class UiHitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The types come first, since the scene names its components by type. A load with problems
    // stops the test here, before its body runs.
    register_engine_types();
    ASSERT_TRUE(w.load(kInterface).empty());
  }

  // The object whose control is top-most at `point`, "" for none.
  std::string hit(const Vec2& point) {
    // Collected on every call, since a test hides and disables things between two calls and
    // expects the next answer to follow.
    collect_ui_targets(walker, w.world, kScreen, targets);
    const UiTarget* t = hit_test(targets, point);
    return t ? t->control->game_object().name() : "";
  }

  rh_test::TestWorld w;
  UiWalker walker;
  std::vector<UiTarget> targets;
};

TEST_F(UiHitTest, TheControlDrawnLastWins) {
  struct Case {
    const char* where;
    Vec2 point;
    const char* expected;
  };
  // Back covers 100 to 500 by 100 to 400 and Front 200 to 300 both ways, so (300, 300) is Front's
  // max corner and counts as inside. Panel hangs from the far corner: 1280 - 400 = 880 to 1180, by
  // 420 to 620. Inner takes the first half of each range, 880 to 1030 by 420 to 520, so (900, 450)
  // is in it while (1100, 600) is in Panel only.
  const Case cases[] = {
      {"Front over Back", {250, 250}, "Front"},
      {"Back alone", {150, 350}, "Back"},
      {"on Front's edge", {300, 300}, "Front"},
      {"nothing there", {700, 200}, ""},
      {"a child laid out in its panel", {900, 450}, "Inner"},
      {"the panel's other half is no control", {1100, 600}, ""},
      {"a canvas drawn first is under the later one", {120, 120}, "Back"},
      {"the lower canvas where nothing covers it", {50, 50}, "Underneath"},
  };
  for (const Case& c : cases) EXPECT_EQ(hit(c.point), c.expected) << c.where;
}

TEST_F(UiHitTest, HiddenObjectsAndDisabledControlsTakeNoFinger) {
  // The steps build on each other: Front stays hidden to the end, and Hidden, at 220 to 280 both
  // ways, covers the same point once it is shown.
  w.object("Front").set_active(false);
  EXPECT_EQ(hit({250, 250}), "Back") << "Front hidden: Back is under it";
  w.object("Hidden").set_active(true);
  EXPECT_EQ(hit({250, 250}), "Hidden") << "shown again, the last sibling is on top";
  w.object("Hidden").get_component<Button>()->set_enabled(false);
  EXPECT_EQ(hit({250, 250}), "Back") << "a disabled button is no control";
  // This turns off the component, not the object. Back goes with its canvas, while Underneath
  // belongs to the other one and stays.
  w.object("Canvas").get_component<Canvas>()->set_enabled(false);
  EXPECT_EQ(hit({250, 250}), "") << "a disabled canvas shows nothing";
  EXPECT_EQ(hit({50, 50}), "Underneath");
}

TEST_F(UiHitTest, TargetsHaveTheRectsOfTheLayout) {
  collect_ui_targets(walker, w.world, kScreen, targets);
  ASSERT_FALSE(targets.empty());
  for (const UiTarget& t : targets) {
    // Asked for one object at a time, a second route to the rect that the walk over the whole
    // interface collected; the two must agree exactly.
    const ScreenRect expected = screen_rect_of(t.control->game_object(), kScreen);
    EXPECT_EQ(t.rect.min, expected.min) << t.control->game_object().name();
    EXPECT_EQ(t.rect.max, expected.max) << t.control->game_object().name();
  }
}

// --- what the interface draws ------------------------------------------------

const char* const kDrawn = R"(
objects:
  - name: Canvas
    components:
      - {type: Canvas, reference_size: [1280, 720]}
    children:
      - name: Bar
        components:
          - {type: UiRect, anchor_min: [0, 0], anchor_max: [0, 0], offset_min: [10, 10], offset_max: [110, 30]}
          - {type: Image, color: [0, 1, 0, 1], filled: true, fill_amount: 0.25}
      - name: Pump
        components:
          - {type: UiRect, anchor_min: [0, 0], anchor_max: [0, 0], offset_min: [200, 10], offset_max: [300, 110]}
          - {type: Image}
          - {type: Button}
        children:
          - name: Label
            components:
              - {type: TextLabel, text: Pump, font_size: 20}
      - name: Stick
        components:
          - {type: UiRect, anchor_min: [0, 0], anchor_max: [0, 0], offset_min: [400, 0], offset_max: [600, 200]}
          - {type: Image}
          - {type: OnScreenJoystick}
        children:
          - name: Knob
            components:
              - {type: UiRect, anchor_min: [0.5, 0.5], anchor_max: [0.5, 0.5], offset_min: [-20, -20], offset_max: [20, 20]}
              - {type: Image}
      - name: Gone
        active: false
        components:
          - {type: TextLabel, text: never}
)";

// Pictures for the sprites named "picture*".
class FakeArt : public SpriteArt {
 public:
  // A search back from position 0 can match only at the very start, which makes this a prefix
  // test.
  bool has_picture(const std::string& sprite) const override { return sprite.rfind("picture", 0) == 0; }
};

TEST(UiDrawList, DrawsShownObjectsInHierarchyOrderWithTheirState) {
  register_engine_types();
  rh_test::TestWorld w;
  ASSERT_TRUE(w.load(kDrawn).empty());
  w.object("Pump").get_component<Image>()->sprite.name = "pictureOfAHeart";
  const Vec2 screen(2560.f, 1440.f);  // twice the reference: every length doubles
  const FakeArt art;
  UiDrawList list;
  list.build(w.world, screen, &art);

  std::vector<std::string> order;
  // Gone is inactive and gives no item. Pump's Button and Stick's OnScreenJoystick add none beside
  // the Image of their object.
  for (const UiDrawItem& item : list.items()) order.push_back(item.source->game_object().name());
  EXPECT_EQ(order, (std::vector<std::string>{"Bar", "Pump", "Label", "Stick", "Knob"}));
  const auto& items = list.items();
  ASSERT_EQ(items.size(), 5u);

  // Bar's offset of 10 becomes 20 and Label's font size of 20 becomes 40. Stick spans 400 to 600
  // by 0 to 200, so Knob's centre is (500, 100), doubled (1000, 200).
  EXPECT_EQ(items[0].shape, UiDrawItem::Shape::Rect);
  EXPECT_FLOAT_EQ(items[0].fill, 0.25f);
  EXPECT_EQ(items[0].rect.min, Vec2(20.f, 20.f));
  ASSERT_NE(items[1].sprite, nullptr);
  EXPECT_EQ(*items[1].sprite, "pictureOfAHeart");
  EXPECT_EQ(items[2].shape, UiDrawItem::Shape::Text);
  EXPECT_FLOAT_EQ(items[2].font_px, 40.f);
  EXPECT_EQ(*items[2].text, "Pump");
  EXPECT_EQ(items[3].shape, UiDrawItem::Shape::Ring) << "the joystick without pictures";
  EXPECT_EQ(items[4].shape, UiDrawItem::Shape::Disc) << "its knob";
  EXPECT_EQ(items[4].rect.center(), Vec2(1000.f, 200.f));

  // Pressed, the button's image darkens; pushed right, the knob follows the stick.
  w.object("Pump").get_component<Button>()->press();
  w.object("Stick").get_component<OnScreenJoystick>()->set_value(Vec2(1.f, 0.f));
  list.build(w.world, screen);  // and no pictures now
  EXPECT_EQ(list.items()[1].sprite, nullptr) << "a sprite without a picture draws as a plain rect";
  EXPECT_FLOAT_EQ(list.items()[1].color.r, UiDrawList::kPressedShade);
  // The travel is worked out from the stick's drawn rect, already in screen pixels, so it is added
  // to the resting centre of 1000 without scaling.
  const ScreenRect stick = list.items()[3].rect;
  EXPECT_FLOAT_EQ(list.items()[4].rect.center().x, 1000.f + joystick_travel_px(stick));
}

}  // namespace
}  // namespace engine
