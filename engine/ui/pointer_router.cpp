#include "engine/ui/pointer_router.h"

#include "engine/ui/button.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/touch_controls.h"

namespace engine {

namespace {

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

bool PointerRouter::held_by_other(const Component* control, int64_t pointer) const {
  for (const Hold& h : holds_)
    if (h.pointer != pointer && h.control.get() == control) return true;
  return false;
}

bool PointerRouter::down(World& world, int64_t pointer, const Vec2& point, const Vec2& screen_size) {
  if (const Hold* stale = find(pointer)) let_go(*stale, false);  // a lost lift
  std::erase_if(holds_, [pointer](const Hold& h) { return h.pointer == pointer; });

  collect_ui_targets(walker_, world, screen_size, targets_);
  const UiTarget* target = hit_test(targets_, point);
  if (!target) return false;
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
  }
  // A press may have destroyed the control; the handle then reads empty.
  holds_.push_back({pointer, target->kind, Ref<Component>(target->control), target->rect});
  return true;
}

void PointerRouter::move(int64_t pointer, const Vec2& point) {
  const Hold* hold = find(pointer);
  if (!hold || hold->kind != UiTarget::Kind::Joystick) return;
  if (auto* stick = static_cast<OnScreenJoystick*>(hold->control.get())) stick->set_value(stick_value(hold->rect, point));
}

void PointerRouter::up(int64_t pointer, const Vec2& point) {
  const Hold* hold = find(pointer);
  if (!hold) return;
  const Hold copy = *hold;
  std::erase_if(holds_, [pointer](const Hold& h) { return h.pointer == pointer; });
  let_go(copy, copy.rect.contains(point));
}

void PointerRouter::release_all() {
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
      if (!button->is_pressed()) return;  // hidden while held: the press is already forgotten
      if (over || !button->on_release.empty()) {
        button->release();
      } else {
        // Lifted off a tap button: no click. A button that stops being live
        // forgets its press without running anything (button.h); a disable
        // and enable is that, with no other effect on a button.
        button->set_enabled(false);
        button->set_enabled(true);
      }
      return;
    }
    case UiTarget::Kind::Joystick:
      static_cast<OnScreenJoystick*>(control)->set_value(Vec2(0.f));
      return;
    case UiTarget::Kind::TouchButton:
      if (!held_by_other(control, hold.pointer)) static_cast<OnScreenButton*>(control)->set_pressed(false);
      return;
  }
}

}  // namespace engine
