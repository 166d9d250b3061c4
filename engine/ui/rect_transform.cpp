/*
 * Computes where interface objects lie on screen. screen_rect_of() gathers the UiRects from an
 * object up to its canvas, then applies them from the outermost inwards, each rect_in() result
 * becoming the parent of the next. The scale travels the same way, starting at Canvas::scale_for()
 * and passing through children_scale() at each step.
 */
#include "engine/ui/rect_transform.h"

#include <cmath>
#include <vector>

#include "engine/ui/scroll_content.h"

namespace engine {

// Only the height counts: a 1080-pixel-high screen with a reference height of 720 gives 1.5. A
// reference height of zero or less falls back to the default.
float Canvas::scale_for(const Vec2& screen_size) const {
  const float reference_height = reference_size.y > 0.f ? reference_size.y : kDefaultReferenceSize.y;
  return screen_size.y / reference_height;
}

void Canvas::reflect(TypeBuilder<Canvas>& t) {
  t.field<&Canvas::reference_size>("reference_size").field<&Canvas::sort_order>("sort_order");
}

ScreenRect UiRect::rect_in(const ScreenRect& parent, float scale) const {
  const Vec2 size = parent.size();
  ScreenRect rect{parent.min + anchor_min * size + offset_min * scale, parent.min + anchor_max * size + offset_max * scale};
  // The object's own scale (a pulse, a pop) grows or shrinks it about its pivot.
  const Vec2 own(game_object().local_scale());
  if (own != Vec2(1.f)) {
    // The pivot point is taken from the unscaled rect and stays fixed. An edge pair of 100 and 200
    // with pivot 0.5 and scale 1.2 becomes 90 and 210.
    const Vec2 p = pivot_point(rect);
    rect = ScreenRect{p + (rect.min - p) * own, p + (rect.max - p) * own};
  }
  return rect;
}

// Children get a single factor, so the x and y scales are averaged: (2, 1) on a scale of 1.5 gives
// 2.25. Absolute values keep a mirrored object from making it negative.
float UiRect::children_scale(float scale) const {
  const Vec3 own = game_object().local_scale();
  return scale * 0.5f * (std::abs(own.x) + std::abs(own.y));
}

ScreenRect UiRect::screen_rect(const Vec2& screen_size) const { return screen_rect_of(game_object(), screen_size); }

void UiRect::reflect(TypeBuilder<UiRect>& t) {
  t.field<&UiRect::anchor_min>("anchor_min")
      .field<&UiRect::anchor_max>("anchor_max")
      .field<&UiRect::offset_min>("offset_min")
      .field<&UiRect::offset_max>("offset_max")
      .field<&UiRect::pivot>("pivot");
}

ScreenRect screen_rect_of(const GameObject& object, const Vec2& screen_size) {
  // The chain from the object up to its canvas (exclusive), then applied downwards.
  std::vector<const UiRect*> chain;
  const Canvas* canvas = nullptr;
  for (const GameObject* o = &object; o; o = o->parent()) {
    if ((canvas = o->get_component<Canvas>())) break;
    if (const UiRect* r = o->get_component<UiRect>()) chain.push_back(r);
  }
  float scale = canvas ? canvas->scale_for(screen_size) : screen_size.y / Canvas::kDefaultReferenceSize.y;
  ScreenRect rect{Vec2(0.f), screen_size};
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const ScreenRect parent = rect;
    rect = (*it)->rect_in(parent, scale);
    // The content of a scroll content stands where its viewport scrolled it.
    const GameObject* above = (*it)->game_object().parent();
    const ScrollContent* scroll = above ? live_scroll_content(*above) : nullptr;
    if (scroll && scroll->content.get() == *it) {
      // Uses the scale the content was placed with, so it comes before `scale` changes for the
      // children. Rects further down the chain build on the shifted one and move with it.
      const Vec2 shift = scroll->content_shift_px(parent, scale);
      rect = ScreenRect{rect.min + shift, rect.max + shift};
    }
    scale = (*it)->children_scale(scale);
  }
  return rect;
}

}  // namespace engine
