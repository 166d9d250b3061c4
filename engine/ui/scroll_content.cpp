/*
 * Turns a position of 0..1 per axis into a pixel shift for content larger than its viewport, and
 * turns pointer or wheel travel back into that position. The pixel range is measured afresh from
 * the two rects on each call, so after a resize the content keeps its relative place. Wheel turns
 * go through drag_by(), which clamps before it stores.
 */
#include "engine/ui/scroll_content.h"

#include <algorithm>

namespace engine {

namespace {

// The negated test sends NaN to 0 as well, since NaN fails every comparison.
float clamp01(float v) { return !(v > 0.f) ? 0.f : v > 1.f ? 1.f : v; }

}  // namespace

Vec2 ScrollContent::clamp_position(const Vec2& position) { return Vec2(clamp01(position.x), clamp01(position.y)); }

// A reference to anything but a direct child counts as no content, which makes both range and
// shift zero.
const UiRect* ScrollContent::content_layout() const {
  const UiRect* layout = content.get();
  if (!layout || layout->game_object().parent() != &game_object()) return nullptr;
  return layout;
}

Vec2 ScrollContent::scroll_range_px(const ScreenRect& viewport, float scale) const {
  const UiRect* layout = content_layout();
  if (!layout) return Vec2(0.f);
  const Vec2 excess = layout->rect_in(viewport, scale).size() - viewport.size();
  return Vec2(horizontal ? std::max(excess.x, 0.f) : 0.f, vertical ? std::max(excess.y, 0.f) : 0.f);
}

// With a viewport 400 high from y 0 and content 1000 high authored at y -100, the range is 600.
// Position 1 places the content's bottom at -600, a shift of -500, and its top meets the
// viewport's at 400.
Vec2 ScrollContent::content_shift_px(const ScreenRect& viewport, float scale) const {
  const UiRect* layout = content_layout();
  if (!layout) return Vec2(0.f);
  const Vec2 range = scroll_range_px(viewport, scale);
  const ScreenRect authored = layout->rect_in(viewport, scale);
  // Position 0 puts the content's min edge on the viewport's, 1 its max edge on the viewport's.
  const Vec2 placed_min = viewport.min - normalized_position_ * range;
  return Vec2(range.x > 0.f ? placed_min.x - authored.min.x : 0.f, range.y > 0.f ? placed_min.y - authored.min.y : 0.f);
}

void ScrollContent::drag_by(const Vec2& delta_px, const ScreenRect& viewport, float scale) {
  const Vec2 range = scroll_range_px(viewport, scale);
  Vec2 position = normalized_position_;
  // The content moves with the pointer: moving it right shows more of its left.
  if (range.x > 0.f) position.x -= delta_px.x / range.x;
  // With a range of 600, a drag 60 pixels up lowers y by 0.1. The range test also keeps a zero
  // range out of the division.
  if (range.y > 0.f) position.y -= delta_px.y / range.y;
  normalized_position_ = clamp_position(position);
}

// With both axes on, the wheel moves the content only up and down, even where its height already
// fits.
void ScrollContent::scroll_by_wheel(float notches, const ScreenRect& viewport, float scale) {
  const float step = std::max(wheel_step_px, 0.f) * scale * notches;
  // Turned away from the player the page goes down, as if dragged down.
  if (vertical) drag_by(Vec2(0.f, -step), viewport, scale);
  else drag_by(Vec2(step, 0.f), viewport, scale);
}

void ScrollContent::check(const ScrollContent& scroll, std::vector<std::string>& problems) {
  if (const UiRect* layout = scroll.content.get(); layout && layout->game_object().parent() != &scroll.game_object())
    problems.push_back("content '" + layout->game_object().path() + "' is not a child of the viewport: nothing scrolls");
  // Negated so that NaN is reported too.
  if (!(scroll.wheel_step_px >= 0.f)) problems.push_back("wheel_step_px must be 0 or more");
}

void ScrollContent::reflect(TypeBuilder<ScrollContent>& t) {
  t.field<&ScrollContent::content>("content")
      .field<&ScrollContent::horizontal>("horizontal")
      .field<&ScrollContent::vertical>("vertical")
      .field<&ScrollContent::wheel_step_px>("wheel_step_px")
      .field<&ScrollContent::normalized_position_>("normalized_position")
      .validator<&ScrollContent::check>();
}

ScrollContent* live_scroll_content(const GameObject& object) {
  for (const auto& c : object.components())
    if (auto* scroll = dynamic_cast<ScrollContent*>(c.get()); scroll && scroll->is_live()) return scroll;
  return nullptr;
}

}  // namespace engine
