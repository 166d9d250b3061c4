/*
 * Checks how a UiRect turns anchors and offsets into a rectangle of screen pixels. Anchors are
 * fractions of the rect above, or of the screen when there is none; offsets are in reference
 * pixels, multiplied by screen height over reference height. Each test builds a small object tree,
 * asks for a rect at a given screen size and compares corners, with y growing upwards.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/register_types.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// Compares within a thousandth of a pixel, since scaling works in floats; name tells which row of
// a table failed.
void expect_rect(const ScreenRect& r, Vec2 min, Vec2 max, const char* name) {
  EXPECT_NEAR(r.min.x, min.x, 1e-3f) << name;
  EXPECT_NEAR(r.min.y, min.y, 1e-3f) << name;
  EXPECT_NEAR(r.max.x, max.x, 1e-3f) << name;
  EXPECT_NEAR(r.max.y, max.y, 1e-3f) << name;
}

// One row: the four layout inputs, the screen size in pixels, then the expected corners.
struct LayoutCase {
  const char* name;
  Vec2 anchor_min, anchor_max, offset_min, offset_max;
  Vec2 screen;
  Vec2 min, max;
};

TEST(UiRectTest, PlacesItselfInTheScreenScaledByHeight) {
  // On the 1080p screen the scale is 1080 / 720 = 1.5, so -100 becomes -150 from the centre at
  // 960, giving 810. The 1440 x 360 row has scale 0.5 although it is wider than the reference: the
  // 10-pixel margins shrink to 5, which shows that width has no say.
  const LayoutCase cases[] = {
      {"fills the screen", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {1280, 720}, {0, 0}, {1280, 720}},
      {"centred 200 x 100", {.5f, .5f}, {.5f, .5f}, {-100, -50}, {100, 50}, {1280, 720}, {540, 310}, {740, 410}},
      {"centred on a 1080p screen", {.5f, .5f}, {.5f, .5f}, {-100, -50}, {100, 50}, {1920, 1080}, {810, 465},
       {1110, 615}},
      {"bottom-left corner, wider screen", {0, 0}, {0, 0}, {20, 20}, {220, 120}, {2400, 1080}, {30, 30}, {330, 180}},
      {"top-right corner", {1, 1}, {1, 1}, {-120, -80}, {-20, -20}, {1280, 720}, {1160, 640}, {1260, 700}},
      {"bar across the bottom with margins", {0, 0}, {1, 0}, {10, 0}, {-10, 40}, {1440, 360}, {5, 0}, {1435, 20}},
  };
  for (const LayoutCase& c : cases) {
    World world;
    GameObject& canvas = world.create_object("Canvas");
    canvas.add_component<Canvas>();
    UiRect& r = world.create_object("Panel", &canvas).add_component<UiRect>();
    r.anchor_min = c.anchor_min;
    r.anchor_max = c.anchor_max;
    r.offset_min = c.offset_min;
    r.offset_max = c.offset_max;
    expect_rect(r.screen_rect(c.screen), c.min, c.max, c.name);
  }
}

TEST(UiRectTest, NestsInsideTheNearestRectAbove) {
  World world;
  GameObject& canvas = world.create_object("Canvas");
  canvas.add_component<Canvas>().reference_size = {1600, 900};
  GameObject& panel = world.create_object("Panel", &canvas);
  UiRect& p = panel.add_component<UiRect>();  // right half of the screen
  // The other anchor and both offsets keep their defaults, which stretch the rect to the top right
  // corner.
  p.anchor_min = {0.5f, 0.f};
  GameObject& group = world.create_object("Group", &panel);  // no rect: passes the panel's through
  UiRect& b = world.create_object("Button", &group).add_component<UiRect>();
  b.anchor_min = b.anchor_max = {0.5f, 1.f};  // top centre of the panel, 90 x 45 reference pixels below it
  b.offset_min = {-45.f, -45.f};
  b.offset_max = {45.f, 0.f};
  const Vec2 screen{800, 450};  // half the reference: scale 0.5
  expect_rect(p.screen_rect(screen), {400, 0}, {800, 450}, "panel");
  expect_rect(screen_rect_of(group, screen), {400, 0}, {800, 450}, "group");
  // The panel's top centre is (600, 450), and 45 reference pixels are 22.5 on screen, so x runs
  // 577.5 to 622.5 and y starts at 427.5. The point at y 420 below therefore misses.
  const ScreenRect button = b.screen_rect(screen);
  expect_rect(button, {577.5f, 427.5f}, {622.5f, 450}, "button");
  EXPECT_TRUE(button.contains({600, 440}));
  EXPECT_FALSE(button.contains({600, 420}));
  // The pivot was left at its default, the middle of the rect.
  EXPECT_EQ(b.pivot_point(button), button.center());
}

TEST(UiRectTest, WithoutACanvasTheScreenAndTheDefaultReferenceAreUsed) {
  World world;
  UiRect& r = world.create_object("Loose").add_component<UiRect>();
  r.anchor_min = r.anchor_max = {0.f, 0.f};
  r.offset_max = {100.f, 100.f};
  // 1440 / 720 gives scale 2, so the 100-pixel square comes out at 200.
  expect_rect(r.screen_rect({2560, 1440}), {0, 0}, {200, 200}, "loose");
}

// An object's own scale (a button's pulse) grows it about its pivot, and
// its children with it.
TEST(UiRectTest, TheObjectsScaleGrowsItAboutItsPivotWithItsChildren) {
  struct Case {
    const char* name;
    Vec2 pivot;
    Vec3 scale;
    Vec2 min, max;              // the button, on a 1280 x 720 screen
    Vec2 caption_min, caption_max;
  };
  // Growing by 1.2 about (640, 360) turns the half size 100 x 50 into 120 x 60, and the caption's
  // margin of 10 into 12. With the pivot at the bottom-left that corner stays at (540, 310) while
  // the size doubles. At scale 0 button and caption both collapse onto the pivot.
  const Case cases[] = {
      {"unscaled", {.5f, .5f}, {1, 1, 1}, {540, 310}, {740, 410}, {550, 320}, {730, 400}},
      {"grown from the centre", {.5f, .5f}, {1.2f, 1.2f, 1}, {520, 300}, {760, 420}, {532, 312}, {748, 408}},
      {"grown from its bottom-left", {0, 0}, {2, 2, 1}, {540, 310}, {940, 510}, {560, 330}, {920, 490}},
      {"shrunk to nothing", {.5f, .5f}, {0, 0, 1}, {640, 360}, {640, 360}, {640, 360}, {640, 360}},
  };
  for (const Case& c : cases) {
    World world;
    GameObject& canvas = world.create_object("Canvas");
    canvas.add_component<Canvas>();
    GameObject& button = world.create_object("Button", &canvas);
    UiRect& r = button.add_component<UiRect>();
    r.anchor_min = r.anchor_max = {.5f, .5f};
    r.offset_min = {-100, -50};
    r.offset_max = {100, 50};
    r.pivot = c.pivot;
    // The scale belongs to the object, not to its UiRect, which is how the caption's rect picks it
    // up too.
    button.set_local_scale(c.scale);
    UiRect& caption = world.create_object("Caption", &button).add_component<UiRect>();
    caption.offset_min = {10, 10};   // a 10-pixel margin, in reference pixels
    caption.offset_max = {-10, -10};
    expect_rect(r.screen_rect({1280, 720}), c.min, c.max, c.name);
    expect_rect(caption.screen_rect({1280, 720}), c.caption_min, c.caption_max, c.name);
  }
}

}  // namespace
}  // namespace engine
