/*
 * Routes pointer events to controls through a list of holds, at most one per pointer. down()
 * collects fresh targets, acts on the control it hits and records a hold; move() and up() then
 * work from that record and its saved rect without another hit test. A hold's kind decides which
 * type its control is cast to, so the two have to change together. Lifts, lost lifts and
 * release_all() end in let_go(), which settles the control by kind. wheel() does its own hit test
 * and leaves the holds alone.
 */
#include "engine/ui/pointer_router.h"

#include "engine/ui/button.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/slider.h"
#include "engine/ui/touch_controls.h"

namespace engine {

namespace {

// With the centre at (100, 100) and a travel of 50, a point at (125, 100) gives (0.5, 0). The
// result is not clamped here, so a point beyond the travel gives a length above 1. A rect with no
// travel gives zero instead of a division by zero.
Vec2 stick_value(const ScreenRect& rect, const Vec2& point) {
  const float travel = joystick_travel_px(rect);
  return travel > 0.f ? (point - rect.center()) / travel : Vec2(0.f);
}

}  // namespace

const PointerRouter::Hold* PointerRouter::find(int64_t pointer) const {
  for (const Hold& h : holds_)
    if (h.pointer == pointer) return &h;
  return nullptr;
}

PointerRouter::Hold* PointerRouter::find(int64_t pointer) {
  return const_cast<Hold*>(static_cast<const PointerRouter*>(this)->find(pointer));
}

bool PointerRouter::held_by_other(const Component* control, int64_t pointer) const {
  for (const Hold& h : holds_)
    if (h.pointer != pointer && h.control.get() == control) return true;
  return false;
}

bool PointerRouter::down(World& world, int64_t pointer, const Vec2& point, const Vec2& screen_size) {
  // The old hold is settled and erased before the hit test, so its control does not stay pressed
  // and the pointer never has two entries.
  if (const Hold* stale = find(pointer)) let_go(*stale, false);  // a lost lift
  std::erase_if(holds_, [pointer](const Hold& h) { return h.pointer == pointer; });

  collect_ui_targets(walker_, world, screen_size, targets_);
  const UiTarget* target = hit_test(targets_, point);
  if (!target) return false;
  // No hold is recorded, so later moves and the lift of this pointer do nothing.
  if (held_by_other(target->control, pointer)) return true;  // on a control, which stays with the first pointer
  switch (target->kind) {
    case UiTarget::Kind::Button:
      static_cast<Button*>(target->control)->press();
      break;
    case UiTarget::Kind::Joystick:
      static_cast<OnScreenJoystick*>(target->control)->set_value(stick_value(target->rect, point));
      break;
    case UiTarget::Kind::TouchButton:
      static_cast<OnScreenButton*>(target->control)->set_pressed(true);
      break;
    case UiTarget::Kind::Slider:
      static_cast<Slider*>(target->control)->drag_to(target->rect, point);
      break;
    case UiTarget::Kind::Scroll:
      break;  // nothing moves before the drag threshold
  }
  // A press may have destroyed the control; the handle then reads empty.
  Hold hold{.pointer = pointer,
            .kind = target->kind,
            .control = Ref<Component>(target->control),
            .rect = target->rect,
            .scale = target->scale,
            .down_at = point,
            .followed_to = point};
  // Only a button remembers the scroll content around it; a slider or joystick inside one keeps
  // its pointer through any drag.
  if (target->kind == UiTarget::Kind::Button && target->viewport.scroll) {
    hold.scroll = Ref<Component>(target->viewport.scroll);
    hold.scroll_rect = target->viewport.scroll_rect;
  }
  holds_.push_back(hold);
  return true;
}

void PointerRouter::move(int64_t pointer, const Vec2& point) {
  Hold* hold = find(pointer);
  if (!hold) return;
  switch (hold->kind) {
    case UiTarget::Kind::Joystick:
      if (auto* stick = static_cast<OnScreenJoystick*>(hold->control.get()))
        stick->set_value(stick_value(hold->rect, point));
      return;
    case UiTarget::Kind::Slider:
      if (auto* slider = static_cast<Slider*>(hold->control.get())) slider->drag_to(hold->rect, point);
      return;
    case UiTarget::Kind::Scroll:
      follow_drag(*hold, point);
      return;
    case UiTarget::Kind::Button:
      if (hold->scroll && past_drag_threshold(*hold, point)) hand_to_scroll(*hold, point);
      return;
    case UiTarget::Kind::TouchButton:
      return;
  }
}

// The threshold is in reference pixels, so it is scaled to the screen: a threshold of 10 at a
// scale of 1.5 would need 15 screen pixels. Reaching it exactly counts as past.
bool PointerRouter::past_drag_threshold(const Hold& hold, const Vec2& point) const {
  return glm::length(point - hold.down_at) >= ScrollContent::kDragThresholdPx * hold.scale;
}

void PointerRouter::follow_drag(Hold& hold, const Vec2& point) {
  auto* scroll = static_cast<ScrollContent*>(hold.control.get());
  if (!scroll) return;
  // Once dragging is set the threshold no longer applies, so moving back towards the start keeps
  // scrolling.
  if (!hold.dragging && !past_drag_threshold(hold, point)) return;
  hold.dragging = true;
  // From where the pointer went down: the content stays under the finger.
  scroll->drag_by(point - hold.followed_to, hold.rect, hold.scale);
  hold.followed_to = point;
}

// Rewrites a button's hold in place as a scroll hold. The button is cancelled first, while the
// hold still refers to it, and cannot get this pointer back. `followed_to` is still the press
// point, so the first drag covers the whole distance moved so far. If another pointer has the
// scroll content, the entry stays with an empty control until the lift.
void PointerRouter::hand_to_scroll(Hold& hold, const Vec2& point) {
  if (auto* button = static_cast<Button*>(hold.control.get())) button->cancel();
  Component* scroll = hold.scroll.get();
  hold.kind = UiTarget::Kind::Scroll;
  // A scroll content another pointer drags stays with that one; this pointer then holds nothing.
  hold.control = held_by_other(scroll, hold.pointer) ? Ref<Component>() : Ref<Component>(scroll);
  hold.rect = hold.scroll_rect;
  hold.scroll = Ref<Component>();
  follow_drag(hold, point);
}

void PointerRouter::up(int64_t pointer, const Vec2& point) {
  const Hold* hold = find(pointer);
  if (!hold) return;
  // Erasing destroys the entry `hold` points at, so let_go() needs a copy. Its callbacks then run
  // with this pointer already free.
  const Hold copy = *hold;
  std::erase_if(holds_, [pointer](const Hold& h) { return h.pointer == pointer; });
  let_go(copy, copy.rect.contains(point));
}

bool PointerRouter::wheel(World& world, const Vec2& point, float notches, const Vec2& screen_size) {
  collect_ui_targets(walker_, world, screen_size, targets_);
  const UiTarget* target = hit_test(targets_, point);
  if (!target) return false;
  if (target->kind == UiTarget::Kind::Scroll) {
    static_cast<ScrollContent*>(target->control)->scroll_by_wheel(notches, target->rect, target->scale);
    return true;
  }
  // The pointer is on another kind of control inside a scroll content, which takes the wheel using
  // its own viewport rect. A control outside any scroll content leaves the notches unused.
  if (ScrollContent* around = target->viewport.scroll) {
    around->scroll_by_wheel(notches, target->viewport.scroll_rect, target->scale);
    return true;
  }
  return false;
}

void PointerRouter::release_all() {
  // The list is emptied before the callbacks run, so they see no holds. Passing false means no
  // button counts as lifted over: those with on_release bindings are released, the rest cancelled.
  const std::vector<Hold> all = std::move(holds_);
  holds_.clear();
  for (const Hold& h : all) let_go(h, false);
}

void PointerRouter::let_go(const Hold& hold, bool over) {
  Component* control = hold.control.get();
  if (!control) return;  // destroyed while held
  switch (hold.kind) {
    case UiTarget::Kind::Button: {
      auto* button = static_cast<Button*>(control);
      // Lifted off a tap button: no click. A hold always ends.
      if (over || !button->on_release.empty()) button->release();
      else button->cancel();
      return;
    }
    case UiTarget::Kind::Joystick:
      static_cast<OnScreenJoystick*>(control)->set_value(Vec2(0.f));
      return;
    case UiTarget::Kind::TouchButton:
      if (!held_by_other(control, hold.pointer)) static_cast<OnScreenButton*>(control)->set_pressed(false);
      return;
    case UiTarget::Kind::Slider:
    case UiTarget::Kind::Scroll:
      return;  // they keep where the pointer left them
  }
}

}  // namespace engine
