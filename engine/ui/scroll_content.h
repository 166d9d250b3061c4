#pragma once
// ScrollContent: a viewport onto a larger interface object, its `content`
// child, which the player drags (or turns the mouse wheel over) to see the
// rest of it. Lists of levels, long help pages.
//
//   viewport   this object's rect; every child is drawn and takes fingers
//              only inside it (ui_walk.h carries the clip).
//   content    a direct child with a UiRect whose size sets how far it
//              scrolls; along a scrolling axis the viewport places it, so
//              its authored position there does not matter.
//
// normalized_position says where the content stands, per axis 0..1: x 0 shows
// its left edge, 1 its right edge; y 0 its bottom, 1 its top. It is always
// clamped, so the content never leaves a gap at either end. Along an axis
// that does not scroll (switched off, or the content fits) the content keeps
// its authored place. Other children of the viewport stay put.
//
// The pointer router drives it (pointer_router.h): a drag that starts on the
// viewport or on a button inside it moves the content once it has gone
// kDragThresholdPx; a tap that moves less still reaches the button.
#include <string>
#include <vector>

#include "engine/ui/rect_transform.h"

namespace engine {

class ScrollContent : public Component {
 public:
  // Reference pixels a pointer travels before a press becomes a drag.
  static constexpr float kDragThresholdPx = 10.f;

  Ref<UiRect> content;     // a direct child of this object
  bool horizontal = false;  // drags move the content sideways
  bool vertical = true;     // drags move the content up and down
  float wheel_step_px = 40.f;  // reference pixels per wheel notch, >= 0

  // Per axis 0..1 (see the top of this file).
  Vec2 normalized_position() const { return normalized_position_; }
  void set_normalized_position(const Vec2& position) { normalized_position_ = clamp_position(position); }

  // How much larger than `viewport` the content is, screen pixels per axis;
  // 0 along an axis that does not scroll. `viewport` is this object's rect,
  // `scale` the canvas's screen pixels per reference pixel.
  Vec2 scroll_range_px(const ScreenRect& viewport, float scale) const;
  // Where the walker moves the content from its authored rect, screen pixels.
  Vec2 content_shift_px(const ScreenRect& viewport, float scale) const;
  // The content follows a pointer that moved by `delta_px` screen pixels.
  void drag_by(const Vec2& delta_px, const ScreenRect& viewport, float scale);
  // Wheel notches, positive away from the player: shows more of the top
  // (or, scrolling only sideways, of the left).
  void scroll_by_wheel(float notches, const ScreenRect& viewport, float scale);

  void on_wake() override { normalized_position_ = clamp_position(normalized_position_); }

  static Vec2 clamp_position(const Vec2& position);
  // Content checks: the content is a child, the wheel step is not negative.
  static void check(const ScrollContent& scroll, std::vector<std::string>& problems);
  static void reflect(TypeBuilder<ScrollContent>& t);

 private:
  // The content's rect as authored, inside `viewport`; nullptr without a
  // content child.
  const UiRect* content_layout() const;

  Vec2 normalized_position_{0.f, 1.f};  // starts at the top-left
};

// The live ScrollContent on `object`, or nullptr.
ScrollContent* live_scroll_content(const GameObject& object);

}  // namespace engine
