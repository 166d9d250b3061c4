#include "engine/ui/button.h"

#include "engine/core/world.h"

namespace engine {

bool Button::press() {
  if (!can_act() || pressed_) return false;
  pressed_ = true;
  run(on_press);
  return true;
}

bool Button::release() {
  const bool was_pressed = pressed_;
  pressed_ = false;
  if (!was_pressed || !can_act()) return false;
  run(on_release);
  // Hidden before on_click runs, so that the click's operation has the last word.
  if (hide_on_click) game_object().set_active(false);
  on_tapped();
  run(on_click);
  return true;
}

bool Button::cancel() {
  const bool was_pressed = pressed_;
  pressed_ = false;
  if (!was_pressed || !can_act()) return false;
  run(on_release);
  return true;
}

bool Button::click() {
  if (!can_act()) return false;
  if (!pressed_) press();
  release();  // does nothing when the press hid the button
  return true;
}

bool Button::calls(std::string_view component, std::string_view operation) const {
  auto any = [&](const List<Binding>& bindings) {
    for (const Binding& b : bindings)
      if (b.component == component && b.operation == operation) return true;
    return false;
  };
  return any(on_click) || any(on_press);
}

void Button::run(const List<Binding>& bindings) {
  // A binding may change this very list (or destroy the button, whose memory
  // lives until the end of the frame): walk a copy. Taps are rare, the copy is cheap.
  const List<Binding> snapshot = bindings;
  World& w = world();
  for (const Binding& b : snapshot)
    if (!b.empty()) b.invoke(w);
}

void Button::reflect(TypeBuilder<Button>& t) {
  t.field<&Button::interactable>("interactable")
      .field<&Button::on_click>("on_click")
      .field<&Button::on_press>("on_press")
      .field<&Button::on_release>("on_release")
      .field<&Button::hide_on_click>("hide_on_click")
      .field<&Button::back>("back")
      .field<&Button::hover_color>("hover_color")
      .field<&Button::hover_scale>("hover_scale")
      .field<&Button::pressed_color>("pressed_color")
      .field<&Button::pressed_scale>("pressed_scale")
      .field<&Button::disabled_color>("disabled_color")
      .field<&Button::focus_color>("focus_color");
}

Button* find_shown_button_calling(const World& world, std::string_view component, std::string_view operation) {
  Button* found = nullptr;
  world.for_each_object([&](GameObject& o) {
    if (found || !o.active_in_hierarchy()) return;
    for (const auto& c : o.components()) {
      auto* button = dynamic_cast<Button*>(c.get());
      if (button && button->is_live() && button->calls(component, operation)) {
        found = button;
        return;
      }
    }
  });
  return found;
}

}  // namespace engine
