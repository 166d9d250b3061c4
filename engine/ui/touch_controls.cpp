/*
 * Limits the stick's position and answers whether a named control is pressed. control_pressed()
 * walks the scene on each call, while OnScreenButtonCache keeps references and gathers them again
 * only when the world's structure version differs. Several buttons may drive one control; one
 * pressed is enough.
 */
#include "engine/ui/touch_controls.h"

#include <cmath>

#include "engine/core/world.h"

namespace engine {

Vec2 OnScreenJoystick::clamp_to_unit_circle(const Vec2& value) {
  // An infinite component would turn the division below into NaN, so it reads as zero too. Of
  // finite input, (3, 4) has length 5 and becomes (0.6, 0.8).
  if (!std::isfinite(value.x) || !std::isfinite(value.y)) return Vec2(0.f);
  const float length = glm::length(value);
  return length > 1.f ? value / length : value;
}

void OnScreenJoystick::set_value(const Vec2& value) { value_ = clamp_to_unit_circle(value); }

void OnScreenJoystick::reflect(TypeBuilder<OnScreenJoystick>& t) {
  t.field<&OnScreenJoystick::binding_enabled_>("binding_enabled")
      .op<&OnScreenJoystick::set_binding_enabled>("set_binding_enabled");
}

void OnScreenButton::reflect(TypeBuilder<OnScreenButton>& t) {
  t.field<&OnScreenButton::control>("control")
      .field<&OnScreenButton::binding_enabled_>("binding_enabled")
      .op<&OnScreenButton::set_binding_enabled>("set_binding_enabled")
      .op<&OnScreenButton::set_pressed>("set_pressed");
}

bool OnScreenButtonCache::pressed(const World& world, std::string_view control) {
  if (gathered_at_ != world.structure_version()) {
    gathered_at_ = world.structure_version();
    shown_.clear();
    for (OnScreenButton* button : world.find_objects_of_type<OnScreenButton>()) shown_.emplace_back(button);
  }
  for (const Ref<OnScreenButton>& ref : shown_) {
    const OnScreenButton* button = ref.get();
    // The control name and the pressed state are read live, so changing either needs no new
    // gathering; a reference whose button is gone is skipped.
    if (button && button->control == control && button->pressed()) return true;
  }
  return false;
}

bool control_pressed(const World& world, std::string_view control) {
  bool found = false;
  world.for_each_object([&](GameObject& o) {
    if (found || !o.active_in_hierarchy()) return;
    for (const auto& c : o.components()) {
      const auto* button = dynamic_cast<const OnScreenButton*>(c.get());
      if (button && button->control == control && button->pressed()) found = true;
    }
  });
  return found;
}

}  // namespace engine
