/*
 * Drives a ScrollContent with drags, taps and wheel turns sent through a PointerRouter, and checks
 * where the content ends up, which buttons react and how the draw list clips it. Scenes are loaded
 * from text, and the buttons report to a Recorder whose entries are read and emptied with take().
 * The normalized position ties it together: x runs 0 to 1 from left to right, y runs 0 to 1 from
 * bottom to top. Tests with tables share one scroll content across their rows, so they reset its
 * position first unless the rows build on each other.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/register_types.h"
#include "engine/ui/button.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/scroll_content.h"
#include "tests/support/test_world.h"

namespace engine {
namespace {

const Vec2 kScreen{1280.f, 720.f};  // the reference size: one screen pixel per reference pixel

// List: a 200 x 200 viewport at (100, 100) onto 400 x 600 of content, which
// scrolls 200 pixels sideways and 400 up and down. At the start (top-left)
// the content spans x 100..500, y -300..300, so
//   Item  (a tap button)   x 120..280, y 220..280   inside the viewport
//   Hold  (a hold button)  x 120..280, y 120..180   inside
//   Far   (a tap button)   x 320..480, y 220..280   right of it, hidden
// Outside is a button on the canvas itself.
const char* const kList = R"(
objects:
  - name: Rec
    components: [{type: Recorder}]
  - name: Canvas
    components: [{type: Canvas}]
    children:
      - name: List
        components:
          - {type: UiRect, anchor_min: [0, 0], anchor_max: [0, 0], offset_min: [100, 100], offset_max: [300, 300]}
          - {type: Image}
          - {type: ScrollContent, content: Canvas/List/Content, horizontal: true, vertical: true,
             normalized_position: [0, 3]}
        children:
          - name: Content
            components:
              - {type: UiRect, anchor_min: [0, 0], anchor_max: [0, 0], offset_min: [0, 0], offset_max: [400, 600]}
              - {type: Image}
            children:
              - name: Item
                components:
                  - {type: UiRect, anchor_min: [0, 1], anchor_max: [0, 1], offset_min: [20, -80], offset_max: [180, -20]}
                  - {type: Image}
                  - {type: TextLabel, text: Item}
                  - {type: Button, on_click: [{target: Rec, component: Recorder, op: Say, arg: item}]}
              - name: Hold
                components:
                  - {type: UiRect, anchor_min: [0, 1], anchor_max: [0, 1], offset_min: [20, -180], offset_max: [180, -120]}
                  - {type: Image}
                  - type: Button
                    on_press: [{target: Rec, component: Recorder, op: Say, arg: down}]
                    on_release: [{target: Rec, component: Recorder, op: Say, arg: up}]
                    on_click: [{target: Rec, component: Recorder, op: Say, arg: hold-click}]
              - name: Far
                components:
                  - {type: UiRect, anchor_min: [0, 1], anchor_max: [0, 1], offset_min: [220, -80], offset_max: [380, -20]}
                  - {type: Image}
                  - {type: Button, on_click: [{target: Rec, component: Recorder, op: Say, arg: far}]}
      - name: Outside
        components:
          - {type: UiRect, anchor_min: [0, 0], anchor_max: [0, 0], offset_min: [400, 400], offset_max: [500, 500]}
          - {type: Image}
          - {type: Button, on_click: [{target: Rec, component: Recorder, op: Say, arg: outside}]}
)";

// Where a list starts: y is 1 at the top, not 0.
const Vec2 kTopLeft{0.f, 1.f};

// Loads kList anew for each test, so position and recorded calls don't leak from one test to the
// next.
class ScrollContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    register_engine_types();
    const Problems problems = w.load(kList);
    // A fatal check: without a clean load the lookup below would have nothing to find.
    ASSERT_TRUE(problems.empty()) << problems.front().to_string();
    scroll = w.object("Canvas/List").get_component<ScrollContent>();
    // Empties the recorder, so that a test sees only the calls it causes itself.
    w.take();
  }

  ScreenRect rect_of(const std::string& path) { return screen_rect_of(w.object(path), kScreen); }
  // Down at the first point, through the others, up at the last.
  void stroke(const std::vector<Vec2>& path) {
    // The path needs at least one point. With exactly one the loop does nothing and the stroke is
    // a plain tap. Only down() needs the world and screen size; later calls find the press by
    // pointer id 1.
    router.down(w.world, 1, path.front(), kScreen);
    for (size_t i = 1; i < path.size(); ++i) router.move(1, path[i]);
    router.up(1, path.back());
  }

  rh_test::TestWorld w;
  ScrollContent* scroll = nullptr;
  PointerRouter router;
};

TEST_F(ScrollContentTest, NormalizedPositionStaysInsideTheUnitSquare) {
  EXPECT_EQ(scroll->normalized_position(), kTopLeft) << "loaded as [0, 3]";
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Pairs of the position set and the position read back. Each axis is clamped by itself, and a
  // NaN becomes 0 without disturbing the other axis.
  const Vec2 cases[][2] = {
      {{0.25f, 0.5f}, {0.25f, 0.5f}},
      {{-1.f, 2.f}, {0.f, 1.f}},
      {{1.5f, -0.1f}, {1.f, 0.f}},
      {{nan, 0.5f}, {0.f, 0.5f}},
  };
  for (const auto& c : cases) {
    scroll->set_normalized_position(c[0]);
    EXPECT_EQ(scroll->normalized_position(), c[1]) << c[0].x << ", " << c[0].y;
  }
}

TEST_F(ScrollContentTest, ContentCheckNamesAContentOutsideTheViewportAndANegativeWheelStep) {
  struct CheckCase {
    const char* fields;
    const char* problem;  // part of the one problem reported
  };
  // Elsewhere does exist, but as a root object beside View, so the first row fails on where the
  // content sits and not on a missing name.
  const CheckCase cases[] = {
      {"content: Elsewhere", "ScrollContent on 'View': content 'Elsewhere' is not a child of the viewport"},
      {"wheel_step_px: -5", "ScrollContent on 'View': wheel_step_px must be 0 or more"},
  };
  for (const CheckCase& c : cases) {
    rh_test::TestWorld other;
    // The row's fields are spliced into the braces of the ScrollContent entry, and the last piece
    // closes the component and its list.
    const Problems problems = other.load(std::string(R"(
objects:
  - name: Elsewhere
    components: [{type: UiRect}]
  - name: View
    components: [{type: ScrollContent, )") + c.fields + "}]\n");
    // Fatal, because the next line reads problems[0]; it also proves that one mistake gives one
    // report.
    ASSERT_EQ(problems.size(), 1u) << c.fields;
    EXPECT_NE(problems[0].message.find(c.problem), std::string::npos) << problems[0].message;
  }
}

struct DragCase {
  const char* name;
  bool horizontal;
  Vec2 delta;           // of one drag from (290, 110), an empty spot of the content
  Vec2 position;        // normalized_position after it
  Vec2 content_min;     // the content's bottom-left corner on screen after it
};

TEST_F(ScrollContentTest, DraggingMovesTheContentUpToItsEdgesAndNoFurther) {
  // The content's corner is at x = 100 - 200 * position.x and y = 100 - 400 * position.y. Dragging
  // up by 100 takes 100 / 400 = 0.25 off y, leaving 0.75 and a bottom edge at -200. Dragging left
  // by 50 adds 50 / 200 = 0.25 to x. The 6-pixel row is too short to count as a drag, so nothing
  // moves.
  const DragCase cases[] = {
      {"up a little", true, {0.f, 100.f}, {0.f, 0.75f}, {100.f, -200.f}},
      {"up past the bottom edge", true, {0.f, 1000.f}, {0.f, 0.f}, {100.f, 100.f}},
      {"down past the top edge", true, {0.f, -100.f}, {0.f, 1.f}, {100.f, -300.f}},
      {"left a little", true, {-50.f, 0.f}, {0.25f, 1.f}, {50.f, -300.f}},
      {"right past the left edge", true, {50.f, 0.f}, {0.f, 1.f}, {100.f, -300.f}},
      {"left past the right edge", true, {-1000.f, 0.f}, {1.f, 1.f}, {-100.f, -300.f}},
      {"diagonal", true, {-100.f, 200.f}, {0.5f, 0.5f}, {0.f, -100.f}},
      {"sideways, not scrolling sideways", false, {-100.f, 0.f}, {0.f, 1.f}, {100.f, -300.f}},
      {"under the drag threshold", true, {0.f, 6.f}, {0.f, 1.f}, {100.f, -300.f}},
  };
  const Vec2 start{290.f, 110.f};
  for (const DragCase& c : cases) {
    // Earlier rows leave the list scrolled, and every expected result is counted from the top
    // left.
    scroll->set_normalized_position(kTopLeft);
    scroll->horizontal = c.horizontal;
    // Goes halfway first, so the drag arrives as two moves whose distances must add up to the
    // whole.
    stroke({start, start + c.delta * 0.5f, start + c.delta});
    EXPECT_EQ(scroll->normalized_position(), c.position) << c.name;
    EXPECT_EQ(rect_of("Canvas/List/Content").min, c.content_min) << c.name;
    // Scrolling shifts the content but must not stretch it.
    EXPECT_EQ(rect_of("Canvas/List/Content").size(), Vec2(400.f, 600.f)) << c.name;
  }
  EXPECT_EQ(w.take(), rh_test::Entries{}) << "no drag clicked anything";
}

TEST_F(ScrollContentTest, TheWheelScrollsTheContentUnderThePointer) {
  struct WheelCase {
    Vec2 at;
    float notches;
    bool taken;
    float position_y;
  };
  // These rows build on each other, without a reset: y goes from 1 to 0.9, then down 0.2 to 0.7,
  // then up 0.5 and clamped to 1. Reordering them changes the expected values.
  const WheelCase cases[] = {
      {{290.f, 110.f}, -1.f, true, 0.9f},  // 40 of 400 pixels towards the bottom
      {{200.f, 250.f}, -2.f, true, 0.7f},  // over a button inside: the list still scrolls
      {{200.f, 250.f}, 5.f, true, 1.f},    // back up, and no further than the top
      {{600.f, 600.f}, -1.f, false, 1.f},  // not over the list
  };
  for (const WheelCase& c : cases) {
    // wheel() tells whether something under the pointer took the turn; the last row finds nothing
    // and leaves the list alone.
    EXPECT_EQ(router.wheel(w.world, c.at, c.notches, kScreen), c.taken) << c.at.x << ", " << c.at.y;
    EXPECT_FLOAT_EQ(scroll->normalized_position().y, c.position_y) << c.at.x << ", " << c.at.y;
  }
}

// calls holds the recorder entries in the order they must arrive, each as object name, operation
// and argument.
struct TapCase {
  const char* name;
  std::vector<Vec2> path;
  rh_test::Entries calls;
  float position_y;
};

TEST_F(ScrollContentTest, ATapReachesAButtonInsideAndADragFromItDoesNotClickIt) {
  // The wobble of (4, 3) is 5 pixels long and still counts as a tap. A drag of 40 pixels scrolls
  // by its full length, 40 / 400 = 0.1, with nothing held back for the threshold. Coming back
  // restores the position but not the click: once the list has taken the pointer, the button gets
  // its release and no click.
  const TapCase cases[] = {
      {"tap", {{200.f, 250.f}}, {"Rec:Say item"}, 1.f},
      {"a wobble under the threshold", {{200.f, 250.f}, {204.f, 253.f}}, {"Rec:Say item"}, 1.f},
      {"drag up from the button", {{200.f, 250.f}, {200.f, 290.f}}, {}, 0.9f},
      {"drag away and back, lifted on the button", {{200.f, 250.f}, {200.f, 290.f}, {200.f, 250.f}}, {}, 1.f},
      {"a hold button ends its hold when the drag takes it", {{200.f, 150.f}, {200.f, 190.f}},
       {"Rec:Say down", "Rec:Say up"}, 0.9f},
      {"a hold button tapped", {{200.f, 150.f}}, {"Rec:Say down", "Rec:Say up", "Rec:Say hold-click"}, 1.f},
  };
  for (const TapCase& c : cases) {
    scroll->set_normalized_position(kTopLeft);
    stroke(c.path);
    EXPECT_EQ(w.take(), c.calls) << c.name;
    EXPECT_FLOAT_EQ(scroll->normalized_position().y, c.position_y) << c.name;
    // However the stroke ended, no button may stay pressed and the router must have let go of the
    // pointer; otherwise the next row would start from a stuck press.
    EXPECT_FALSE(w.object("Canvas/List/Content/Item").get_component<Button>()->is_pressed()) << c.name;
    EXPECT_FALSE(w.object("Canvas/List/Content/Hold").get_component<Button>()->is_pressed()) << c.name;
    EXPECT_FALSE(router.holds(1)) << c.name;
  }
}

// A scroll position, a tap in screen pixels and the calls that tap must cause.
struct ShownCase {
  Vec2 position;
  Vec2 tap;
  rh_test::Entries calls;
};

TEST_F(ScrollContentTest, OnlyTheButtonsShownThroughTheViewportTakeTaps) {
  // Two of the misses land inside a button's own rect. At x position 1, Item spans -80..80 and the
  // tap at 50 hits that span; at 0.5 it spans 20..180 and the tap at 90 does too. Both lie left of
  // the viewport's edge at 100, so the clip decides and not the button's rect.
  const ShownCase cases[] = {
      {kTopLeft, {400.f, 250.f}, {}},                    // Far lies right of the viewport
      {kTopLeft, {200.f, 250.f}, {"Rec:Say item"}},
      {{1.f, 1.f}, {200.f, 250.f}, {"Rec:Say far"}},     // scrolled 200 left, Far is where Item was
      {{1.f, 1.f}, {50.f, 250.f}, {}},                   // and Item is left of the viewport
      {{0.5f, 1.f}, {110.f, 250.f}, {"Rec:Say item"}},   // Item at x 20..180: only its shown part takes a tap
      {{0.5f, 1.f}, {90.f, 250.f}, {}},
      {kTopLeft, {450.f, 450.f}, {"Rec:Say outside"}},
  };
  for (const ShownCase& c : cases) {
    scroll->set_normalized_position(c.position);
    stroke({c.tap});
    EXPECT_EQ(w.take(), c.calls) << c.position.x << " tap at " << c.tap.x << ", " << c.tap.y;
  }
}

TEST_F(ScrollContentTest, EverythingInsideTheViewportIsDrawnClippedToIt) {
  // Halfway both ways the content spans x 0..400, y -100..500, which puts Item and Far at y
  // 420..480, wholly above the viewport. They must still be in the draw list: clipping marks
  // items, it does not drop them.
  scroll->set_normalized_position({0.5f, 0.5f});
  UiDrawList list;
  list.build(w.world, kScreen);

  struct DrawnCase {
    const char* object;
    bool clipped;
  };
  // The viewport's own image is not clipped, only what lies beneath it in the tree.
  const DrawnCase cases[] = {
      {"Canvas/List", false}, {"Canvas/List/Content", true}, {"Canvas/List/Content/Item", true},
      {"Canvas/List/Content/Far", true}, {"Canvas/Outside", false},
  };
  const ScreenRect viewport = rect_of("Canvas/List");
  for (const DrawnCase& c : cases) {
    int drawn = 0;
    for (const UiDrawItem& item : list.items()) {
      // Compares objects rather than components, because one object can add several draw items.
      if (&item.source->game_object() != &w.object(c.object)) continue;
      ++drawn;
      EXPECT_EQ(item.clipped, c.clipped) << c.object;
      if (c.clipped) {
        EXPECT_EQ(item.clip.min, viewport.min) << c.object;
        EXPECT_EQ(item.clip.max, viewport.max) << c.object;
      }
      // The rect stays the full laid-out one; the cut is carried by clip alone.
      EXPECT_EQ(item.rect.min, rect_of(c.object).min) << c.object << ": drawn where it is laid out";
    }
    // Without this an object that was never drawn would pass, as the checks inside the loop would
    // not run.
    EXPECT_GE(drawn, 1) << c.object;
  }
  // The item's label too, with its image.
  int item_parts = 0;
  // Adds 1 for each clipped item, so an unclipped label would leave the sum at 1.
  for (const UiDrawItem& item : list.items())
    if (&item.source->game_object() == &w.object("Canvas/List/Content/Item")) item_parts += item.clipped;
  EXPECT_EQ(item_parts, 2);
}

// Outer: a 200 x 200 viewport at (100, 100) scrolling a page up and down.
// On the page, Strip: a sideways scroll content at x 250..450, y 200..280,
// half outside Outer, over a 400 pixel Row.
const char* const kNested = R"(
objects:
  - name: Canvas
    components: [{type: Canvas}]
    children:
      - name: Outer
        components:
          - {type: UiRect, anchor_min: [0, 0], anchor_max: [0, 0], offset_min: [100, 100], offset_max: [300, 300]}
          - {type: ScrollContent, content: Canvas/Outer/Page}
        children:
          - name: Page
            components:
              - {type: UiRect, anchor_min: [0, 1], anchor_max: [1, 1], offset_min: [0, -400], offset_max: [0, 0]}
            children:
              - name: Strip
                components:
                  - {type: UiRect, anchor_min: [0, 1], anchor_max: [0, 1], offset_min: [150, -100], offset_max: [350, -20]}
                  - {type: ScrollContent, content: Canvas/Outer/Page/Strip/Row, horizontal: true, vertical: false}
                children:
                  - name: Row
                    components:
                      - {type: UiRect, offset_max: [200, 0]}
                      - {type: Image}
                      - {type: Button}
)";

// Clips combine by intersection: Strip's x 250..450 meets Outer's 100..300 in 250..300, while its
// y 200..280 lies wholly inside. Drawing, pressing and the wheel all have to respect that.
TEST(NestedScrollContent, TheInnerContentShowsOnlyWhereBothViewportsDo) {
  register_engine_types();
  rh_test::TestWorld w;
  ASSERT_TRUE(w.load(kNested).empty());
  UiDrawList list;
  list.build(w.world, kScreen);
  const Image* row_image = w.object("Canvas/Outer/Page/Strip/Row").get_component<Image>();
  const UiDrawItem* row = nullptr;
  for (const UiDrawItem& item : list.items())
    if (item.source == row_image) row = &item;
  // Stops here if Row was not drawn, before row is dereferenced. It points into the list, so the
  // list must not be rebuilt while it is in use.
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(row->clipped);
  EXPECT_EQ(row->clip.min, Vec2(250.f, 200.f));
  EXPECT_EQ(row->clip.max, Vec2(300.f, 280.f));

  Button& button = *w.object("Canvas/Outer/Page/Strip/Row").get_component<Button>();
  PointerRouter router;
  // Row reaches from x 250 to 650, so this point is on the button's rect and only Outer's edge at
  // 300 rules it out.
  EXPECT_FALSE(router.down(w.world, 1, {350.f, 240.f}, kScreen)) << "inside Strip, outside Outer";
  EXPECT_TRUE(router.down(w.world, 2, {275.f, 240.f}, kScreen));
  EXPECT_TRUE(button.is_pressed());
  // Ends the press of pointer 2, so the wheel is tested with no pointer held.
  router.release_all();

  // Strip scrolls sideways only, so the wheel moves its x: a notch down goes to the right. Row is
  // 400 wide in a 200 viewport, which leaves 200 pixels to scroll.
  EXPECT_TRUE(router.wheel(w.world, {275.f, 240.f}, -1.f, kScreen));
  EXPECT_FLOAT_EQ(w.object("Canvas/Outer/Page/Strip").get_component<ScrollContent>()->normalized_position().x, 0.2f)
      << "the innermost scroll content takes the wheel: 40 of 200 pixels";
  EXPECT_EQ(w.object("Canvas/Outer").get_component<ScrollContent>()->normalized_position(), kTopLeft);
}

}  // namespace
}  // namespace engine
