#pragma once
// PointerRouter: fingers and the mouse on the interface's controls.
//
// A pointer going down is hit-tested against the controls, top-most first
// (hit_test.h), and the control it lands on keeps it until it lifts:
//
//   Button            press() when it goes down; release() when it lifts
//                     over the button (its on_release, then its on_click).
//                     Lifted elsewhere, a hold button (one with on_release
//                     bindings) is still released, so a hold always ends;
//                     any other button forgets the press without a click.
//   OnScreenJoystick  the stick follows the pointer: its value is the
//                     pointer's offset from the centre over the knob's
//                     travel (draw_list.h); back to zero when it lifts.
//   OnScreenButton    held while a pointer is on it.
//   Slider            the value under the pointer when it goes down, then
//                     wherever it moves along the track.
//   ScrollContent     the content follows the pointer once it has moved
//                     ScrollContent::kDragThresholdPx from where it went down.
//                     A pointer that went down on a button inside the content
//                     is handed to it the same way: the button is cancelled
//                     (a hold ends, a tap does not click) and the content
//                     scrolls; a pointer that moved less still taps the button.
//
// The mouse wheel scrolls the scroll content under the pointer.
//
// A control a pointer already holds takes no second pointer. Positions are
// screen pixels with the origin at the bottom-left, as in rect_transform.h.
#include <cstdint>
#include <vector>

#include "engine/ui/hit_test.h"

namespace engine {

class PointerRouter {
 public:
  // True when the pointer landed on a control.
  bool down(World& world, int64_t pointer, const Vec2& point, const Vec2& screen_size);
  void move(int64_t pointer, const Vec2& point);
  void up(int64_t pointer, const Vec2& point);
  // Wheel notches at `point`, positive away from the player. True when a
  // scroll content took them.
  bool wheel(World& world, const Vec2& point, float notches, const Vec2& screen_size);
  // Every pointer lets go where it is (the window lost the pointer).
  void release_all();

  // A control holds this pointer.
  bool holds(int64_t pointer) const { return find(pointer) != nullptr; }
  size_t hold_count() const { return holds_.size(); }

 private:
  struct Hold {
    int64_t pointer;
    UiTarget::Kind kind;
    Ref<Component> control;
    ScreenRect rect;           // the control's rect when the pointer went down
    float scale = 1.f;         // screen pixels per reference pixel of its canvas
    Vec2 down_at{0.f};         // where the pointer went down
    Vec2 followed_to{0.f};     // a scroll: where the content last followed the pointer
    bool dragging = false;     // a scroll: the pointer has passed the drag threshold
    Ref<Component> scroll{};   // a button: the scroll content it is inside, which takes a drag over
    ScreenRect scroll_rect{};  // that scroll content's viewport
  };
  const Hold* find(int64_t pointer) const;
  Hold* find(int64_t pointer);
  bool held_by_other(const Component* control, int64_t pointer) const;
  void let_go(const Hold& hold, bool over);
  bool past_drag_threshold(const Hold& hold, const Vec2& point) const;
  void follow_drag(Hold& hold, const Vec2& point);
  void hand_to_scroll(Hold& hold, const Vec2& point);

  std::vector<Hold> holds_;
  std::vector<UiTarget> targets_;
  UiWalker walker_;
};

}  // namespace engine
