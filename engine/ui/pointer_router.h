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
    ScreenRect rect;  // the control's rect when the pointer went down
  };
  const Hold* find(int64_t pointer) const;
  bool held_by_other(const Component* control, int64_t pointer) const;
  void let_go(const Hold& hold, bool over);

  std::vector<Hold> holds_;
  std::vector<UiTarget> targets_;
  UiWalker walker_;
};

}  // namespace engine
