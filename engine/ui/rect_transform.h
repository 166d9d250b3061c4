#pragma once
// Layout of the 2D interface.
//
// A Canvas is the root of an interface: its object covers the whole screen.
// Below it, each object with a UiRect is placed inside the rectangle of its
// nearest ancestor with one (or the canvas, or the screen):
//
//   min = parent.min + anchor_min * parent.size + offset_min * scale
//   max = parent.min + anchor_max * parent.size + offset_max * scale
//
// Anchors are fractions (0..1) of the parent rectangle; offsets are pixels at
// the canvas's reference resolution (1280 x 720 by default), and `scale` is
// screen height / reference height, so a layout keeps its proportions on any
// screen of the same aspect and stretches sideways with its anchors.
//
// Screen coordinates are pixels with the origin at the bottom-left corner and
// y up, the same way round as the anchors. An object without a UiRect passes
// its parent's rectangle through to its children unchanged.
#include "engine/core/reflection.h"

namespace engine {

struct ScreenRect {
  Vec2 min{0.f};  // bottom-left, pixels
  Vec2 max{0.f};  // top-right, pixels

  Vec2 size() const { return max - min; }
  Vec2 center() const { return (min + max) * 0.5f; }
  bool contains(const Vec2& point) const {
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
  }
  // The part inside both; contains nothing when they do not meet.
  ScreenRect overlap(const ScreenRect& other) const { return {glm::max(min, other.min), glm::min(max, other.max)}; }
};

class Canvas : public Component {
 public:
  static constexpr Vec2 kDefaultReferenceSize{1280.f, 720.f};

  Vec2 reference_size = kDefaultReferenceSize;  // pixels the layout is authored at; y > 0
  int32_t sort_order = 0;                      // canvases draw in increasing order

  // Pixels on screen per reference pixel: screen height / reference height.
  float scale_for(const Vec2& screen_size) const;

  static void reflect(TypeBuilder<Canvas>& t);
};

class UiRect : public Component {
 public:
  Vec2 anchor_min{0.f, 0.f};  // fraction of the parent rect, 0..1
  Vec2 anchor_max{1.f, 1.f};  // fraction of the parent rect, 0..1
  Vec2 offset_min{0.f, 0.f};  // reference pixels added to the anchored min corner
  Vec2 offset_max{0.f, 0.f};  // reference pixels added to the anchored max corner
  Vec2 pivot{0.5f, 0.5f};     // fraction of the own rect the object turns and scales about

  // This rectangle inside `parent`, with `scale` screen pixels per reference
  // pixel, grown or shrunk about its pivot by its object's own x and y scale.
  ScreenRect rect_in(const ScreenRect& parent, float scale) const;
  // Screen pixels per reference pixel inside it: its children grow with it.
  float children_scale(float scale) const;
  // Where the pivot lies on screen inside `rect` (the result of rect_in).
  Vec2 pivot_point(const ScreenRect& rect) const { return rect.min + pivot * rect.size(); }
  // This object's rectangle on a screen of `screen_size` pixels.
  ScreenRect screen_rect(const Vec2& screen_size) const;

  static void reflect(TypeBuilder<UiRect>& t);
};

// The rectangle of any object of an interface on a screen of `screen_size`
// pixels (see the top of this file), the content of a ScrollContent where it
// is scrolled to; the whole screen above the canvas.
ScreenRect screen_rect_of(const GameObject& object, const Vec2& screen_size);

}  // namespace engine
