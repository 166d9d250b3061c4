// How a button's state shows in the draw list: the tint and scale of its
// Image under the mouse, pressed and not interactable, the frame of the
// keys' focus; and the Toggle, a button that flips.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/register_types.h"
#include "engine/ui/button.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "tests/support/test_world.h"

namespace engine {
namespace {

const Vec2 kScreen{1280.f, 720.f};  // the reference size: one pixel per reference pixel

// Plain: a button with the default looks, its image half red. Custom: a
// button naming its own. Both 100..300 x 100..200 and 400..600 x 100..200.
const char* const kButtons = R"(
objects:
  - name: Canvas
    components: [{type: Canvas}]
    children:
      - name: Plain
        components:
          - {type: UiRect, anchor_min: [0, 0], anchor_max: [0, 0], offset_min: [100, 100], offset_max: [300, 200]}
          - {type: Image, color: [1, 0.5, 1, 1]}
          - {type: Button}
      - name: Custom
        components:
          - {type: UiRect, anchor_min: [0, 0], anchor_max: [0, 0], offset_min: [400, 100], offset_max: [600, 200]}
          - {type: Image}
          - type: Button
            hover_color: [0.5, 1, 1, 1]
            hover_scale: 1.2
            pressed_color: [1, 0.25, 1, 1]
            pressed_scale: 0.5
            disabled_color: [1, 1, 1, 0.25]
            focus_color: [0, 1, 0, 1]
)";

// Each test loads kButtons into its own world, changes a button's state and reads the result from
// a freshly built draw list. The helpers take the object's name under Canvas.
class ButtonLook : public ::testing::Test {
 protected:
  void SetUp() override {
    register_engine_types();
    ASSERT_TRUE(w.load(kButtons).empty());
  }
  Button& button(const char* name) { return *w.object(std::string("Canvas/") + name).get_component<Button>(); }
  // The item of the button's image.
  UiDrawItem image_item(const char* name) {
    // The list is rebuilt on each call, so the item shows the button's state as it is now. It is
    // returned by value and stays usable after a later build.
    list.build(w.world, kScreen);
    const Image* image = w.object(std::string("Canvas/") + name).get_component<Image>();
    for (const UiDrawItem& item : list.items())
      if (item.source == image) return item;
    // This failure does not stop the test. The caller goes on with a default item, so mismatches
    // in colour or rectangle may follow it in the output.
    ADD_FAILURE() << name << " drew no image";
    return {};
  }
  // Items are matched by the address of the component that drew them. A button's focus frame has
  // the Button as its source, while its picture has the Image on the same object, so the two can
  // be asked for separately.
  std::vector<UiDrawItem> items_of(const Component& source) {
    list.build(w.world, kScreen);
    std::vector<UiDrawItem> out;
    for (const UiDrawItem& item : list.items())
      if (item.source == &source) out.push_back(item);
    return out;
  }

  rh_test::TestWorld w;
  UiDrawList list;
};

// The values are separate bits, so a case can combine them: kPressed | kHovered is 3, and 0 is the
// resting state.
enum State : int { kHovered = 1, kPressed = 2, kDead = 4 };

struct LookCase {
  const char* name;
  const char* button;
  int state;
  Vec4 color;         // the item's colour: the image's times the state's tint
  ScreenRect rect;
};

// The tint multiplies the image's own colour per channel: Plain's green of 0.5 under the hover
// tint's 0.9 gives 0.45. The scale works about the rectangle's centre: Custom is 200 x 100 around
// (500, 150), so 1.2 makes it 240 x 120, or 380..620 x 90..210, and 0.5 makes it 100 x 50, or
// 450..550 x 125..175.
TEST_F(ButtonLook, TheImageTakesTheTintAndScaleOfTheButtonsState) {
  const LookCase cases[] = {
      {"resting", "Plain", 0, {1, 0.5f, 1, 1}, {{100, 100}, {300, 200}}},
      {"under the mouse", "Plain", kHovered, {0.82f, 0.45f, 1, 1}, {{95, 97.5f}, {305, 202.5f}}},
      {"pressed", "Plain", kPressed, {0.7f, 0.35f, 0.7f, 1}, {{105, 102.5f}, {295, 197.5f}}},
      {"pressed shows over hovered", "Plain", kPressed | kHovered, {0.7f, 0.35f, 0.7f, 1}, {{105, 102.5f}, {295, 197.5f}}},
      {"not interactable", "Plain", kDead, {0.75f, 0.375f, 0.75f, 0.5f}, {{100, 100}, {300, 200}}},
      {"not interactable shows over hovered", "Plain", kDead | kHovered, {0.75f, 0.375f, 0.75f, 0.5f},
       {{100, 100}, {300, 200}}},
      {"its own hover look", "Custom", kHovered, {0.5f, 1, 1, 1}, {{380, 90}, {620, 210}}},
      {"its own pressed look", "Custom", kPressed, {1, 0.25f, 1, 1}, {{450, 125}, {550, 175}}},
      {"its own disabled look", "Custom", kDead, {1, 1, 1, 0.25f}, {{400, 100}, {600, 200}}},
  };
  for (const LookCase& c : cases) {
    SCOPED_TRACE(c.name);
    Button& b = button(c.button);
    // The cases share two buttons, so whatever the last one left must go first. The button has to
    // be interactable before press(), which is refused otherwise, and cancel() lifts an earlier
    // press without running a click.
    b.interactable = true;
    b.cancel();
    if (c.state & kPressed) {
      ASSERT_TRUE(b.press());
    }
    b.set_hovered(c.state & kHovered);
    // Set last, because a case may need the button to accept a press or a hover before it is
    // switched off.
    b.interactable = !(c.state & kDead);
    const UiDrawItem item = image_item(c.button);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(item.color[i], c.color[i], 1e-5f) << "channel " << i;
    for (int i = 0; i < 2; ++i) {
      EXPECT_NEAR(item.rect.min[i], c.rect.min[i], 1e-3f) << "min, axis " << i;
      EXPECT_NEAR(item.rect.max[i], c.rect.max[i], 1e-3f) << "max, axis " << i;
    }
    b.set_hovered(false);
  }
}

// Hiding drops the hover and showing does not bring it back. The image is therefore drawn from
// (100, 100) again, and not from the (95, 97.5) of the enlarged hover look.
TEST_F(ButtonLook, AHiddenButtonForgetsItsHover) {
  Button& b = button("Plain");
  b.set_hovered(true);
  w.object("Canvas/Plain").set_active(false);
  w.object("Canvas/Plain").set_active(true);
  EXPECT_FALSE(b.is_hovered()) << "hidden, the mouse was no longer over it";
  EXPECT_EQ(image_item("Plain").rect.min, Vec2(100.f, 100.f));
}

TEST_F(ButtonLook, TheFocusDrawsAFrameAroundTheButtonOutsideItsRect) {
  Button& b = button("Custom");
  EXPECT_EQ(items_of(b).size(), 0u) << "no frame without the focus";
  b.set_focus(true);
  const std::vector<UiDrawItem> frame = items_of(b);
  ASSERT_EQ(frame.size(), 4u);
  const float gap = UiDrawList::kFocusGapPx, side = UiDrawList::kFocusFramePx;
  // The outer rectangle grows the button by the gap and the frame's thickness, the inner one by
  // the gap alone. The band between them is where the frame belongs, kFocusFramePx thick and
  // kFocusGapPx away from the button.
  const ScreenRect outer{Vec2(400.f - gap - side, 100.f - gap - side), Vec2(600.f + gap + side, 200.f + gap + side)};
  const ScreenRect inner{Vec2(400.f - gap, 100.f - gap), Vec2(600.f + gap, 200.f + gap)};
  for (const UiDrawItem& part : frame) {
    SCOPED_TRACE(testing::Message() << "part " << part.rect.min.x << "," << part.rect.min.y);
    EXPECT_EQ(part.shape, UiDrawItem::Shape::Rect);
    EXPECT_EQ(part.sprite, nullptr);
    EXPECT_EQ(part.color, Vec4(0.f, 1.f, 0.f, 1.f)) << "the button's focus colour";
    // Each part lies in the band between the inner and the outer rect.
    EXPECT_GE(part.rect.min.x, outer.min.x);
    EXPECT_GE(part.rect.min.y, outer.min.y);
    EXPECT_LE(part.rect.max.x, outer.max.x);
    EXPECT_LE(part.rect.max.y, outer.max.y);
    // A part is clear of the inner rectangle when it lies wholly beyond one of its four edges.
    // Sharing an edge is allowed, hence <= and >=.
    const bool outside_inner = part.rect.max.x <= inner.min.x || part.rect.min.x >= inner.max.x ||
                               part.rect.max.y <= inner.min.y || part.rect.min.y >= inner.max.y;
    EXPECT_TRUE(outside_inner) << "the frame does not cover the button";
  }
  // The four parts go all the way round: their areas add up to the band's.
  float area = 0.f;
  for (const UiDrawItem& part : frame) area += part.rect.size().x * part.rect.size().y;
  // A missing side would make the sum too small, and parts that overlap at the corners would make
  // it too large.
  EXPECT_FLOAT_EQ(area, outer.size().x * outer.size().y - inner.size().x * inner.size().y);

  w.object("Canvas/Custom").set_active(false);
  EXPECT_EQ(items_of(b).size(), 0u) << "a hidden button draws no frame";
}

// A shadows toggle whose check mark is its child, and which tells Rec.
const char* const kToggle = R"(
objects:
  - name: Rec
    components: [{type: Recorder}]
  - name: Canvas
    components: [{type: Canvas}]
    children:
      - name: Shadows
        components:
          - {type: UiRect, anchor_min: [0, 0], anchor_max: [0, 0], offset_min: [100, 100], offset_max: [300, 160]}
          - {type: Image}
          - type: Toggle
            is_on: true
            check_mark: Canvas/Shadows/Check
            on_value_changed:
              - {target: Rec, component: Recorder, op: Toggle, arg: false}
              - {target: Rec, component: Recorder, op: Ping}
            on_click: [{target: Rec, component: Recorder, op: Say, arg: clicked}]
        children:
          - name: Check
            active: false
            components: [{type: UiRect}, {type: Image}]
)";

// One toggle goes through all the steps, so each starts from the state the one before it left: on
// at load, then off, off while held, on, on, off, off. Moving or adding a step changes what the
// later ones must expect.
TEST(Toggle, ATapFlipsItShowsItsCheckMarkAndPassesTheStateToItsBindings) {
  register_engine_types();
  rh_test::TestWorld w;
  ASSERT_TRUE(w.load(kToggle).empty());
  auto& toggle = *w.object("Canvas/Shadows").get_component<Toggle>();
  GameObject& check = w.object("Canvas/Shadows/Check");
  EXPECT_TRUE(toggle.is_on());
  EXPECT_TRUE(check.active_self()) << "the loaded state shows, whatever the mark was authored as";
  EXPECT_EQ(w.object("Canvas/Shadows").get_component<Button>(), &toggle) << "a toggle is a button";
  // Empties what the recorder has heard so far, so that the first step is compared with its own
  // calls alone.
  w.take();

  struct Step {
    const char* name;
    // A plain function pointer, so the lambdas below cannot capture anything and get the toggle as
    // their argument.
    void (*act)(Toggle&);
    bool on_after;
    rh_test::Entries said;
  };
  // The Toggle binding is written in the scene with arg false, yet Rec hears "on" or "off": the
  // new state takes the place of the written argument. Ping has no argument and is called as it
  // is. The on_value_changed bindings run before those of on_click.
  const Step steps[] = {
      {"a tap turns it off", [](Toggle& t) { t.click(); }, false,
       {"Rec:Toggle off", "Rec:Ping", "Rec:Say clicked"}},
      {"a press alone changes nothing", [](Toggle& t) { t.press(); }, false, {}},
      {"its release finishes the tap", [](Toggle& t) { t.release(); }, true,
       {"Rec:Toggle on", "Rec:Ping", "Rec:Say clicked"}},
      {"a cancelled press does not flip it", [](Toggle& t) {
         t.press();
         t.cancel();
       }, true, {}},
      {"set from saved settings: no bindings", [](Toggle& t) { t.set_on_without_notify(false); }, false, {}},
      {"set to what it is: nothing runs", [](Toggle& t) { t.set_on(false); }, false, {}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    s.act(toggle);
    EXPECT_EQ(toggle.is_on(), s.on_after);
    // The check mark follows the state even when no bindings run, as after
    // set_on_without_notify(false).
    EXPECT_EQ(check.active_self(), s.on_after);
    EXPECT_EQ(w.take(), s.said);
  }
  toggle.interactable = false;
  EXPECT_FALSE(toggle.click());
  EXPECT_FALSE(toggle.is_on()) << "a toggle that cannot act does not flip";
}

// A key_step of 0 stands for a twentieth of the range. The direction is given as towards_max and
// not as up or down, because a slider may have a min above its max.
struct StepCase {
  const char* name;
  float min, max, key_step;
  bool whole;
  float from;
  bool towards_max;
  float to;
};

// With 0..100 the step is 100 / 20 = 5, so 50 goes to 55, and 98 stops at 100 instead of reaching
// 103. With 0..10 a twentieth is 0.5, which a whole-number slider raises to 1, so 3 goes to 4.
// From 10 to 0, a step of 1 towards max takes 5 to 4.
TEST(SliderStep, AKeyMovesTheValueByOneStepTowardsAnEnd) {
  register_engine_types();
  const StepCase cases[] = {
      {"a twentieth of the range", 0, 100, 0, true, 50, true, 55},
      {"down again", 0, 100, 0, true, 50, false, 45},
      {"its own step", 50, 100, 5, true, 100, false, 95},
      {"stops at the end", 0, 100, 0, true, 98, true, 100},
      {"a small whole range steps at least one", 0, 10, 0, true, 3, true, 4},
      {"a fractional slider", 0, 1, 0, false, 0.5f, true, 0.55f},
      {"a slider running the other way: towards max goes down in value", 10, 0, 1, true, 5, true, 4},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world and slider for each case, so no range or step carries over from the one before.
    World world;
    auto& slider = world.create_object("Slider").add_component<Slider>();
    slider.min_value = c.min;
    slider.max_value = c.max;
    slider.key_step = c.key_step;
    slider.whole_numbers = c.whole;
    slider.set_value_without_notify(c.from);
    slider.step(c.towards_max);
    EXPECT_NEAR(slider.value(), c.to, 1e-5f);
  }
}

}  // namespace
}  // namespace engine
