#pragma once
// On-screen touch controls: the joystick and the buttons the hero and the
// vehicles are steered with. The controllers read these components directly.
//
// Each control has an input binding that can be switched off
// (`binding_enabled`): the control still follows the finger, but while the
// binding is off, or the control is not live (hidden), what it hands to the
// controllers reads as released: a zero stick, an unpressed button. Hiding a
// control also lets go of it, as the finger can no longer hold it.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/reflection.h"

namespace engine {

class OnScreenJoystick : public Component {
 public:
  // The stick's position, x right and y up, each -1..1, inside the unit circle.
  Vec2 value() const { return value_; }
  // Clamped to the unit circle (a longer vector keeps its direction; NaN reads as zero).
  void set_value(const Vec2& value);
  // What the controllers read: value(), or zero when the binding is off or the stick is hidden.
  Vec2 output() const { return binding_enabled_ && is_live() ? value_ : Vec2(0.f); }

  bool binding_enabled() const { return binding_enabled_; }
  void set_binding_enabled(bool enabled) { binding_enabled_ = enabled; }

  void on_disable() override { value_ = Vec2(0.f); }

  static Vec2 clamp_to_unit_circle(const Vec2& value);
  static void reflect(TypeBuilder<OnScreenJoystick>& t);

 private:
  Vec2 value_{0.f};
  bool binding_enabled_ = true;
};

class OnScreenButton : public Component {
 public:
  std::string control;  // the control it drives: "jump", "fly", "brake", "accelerate", ...

  void set_pressed(bool pressed) { held_ = pressed; }
  // The finger is on the button, binding or not.
  bool held() const { return held_; }
  // What the controllers read: held, the binding on and the button shown.
  bool pressed() const { return held_ && binding_enabled_ && is_live(); }

  bool binding_enabled() const { return binding_enabled_; }
  void set_binding_enabled(bool enabled) { binding_enabled_ = enabled; }

  void on_disable() override { held_ = false; }

  static void reflect(TypeBuilder<OnScreenButton>& t);

 private:
  bool held_ = false;
  bool binding_enabled_ = true;
};

// True when any on-screen button driving `control` reads pressed.
bool control_pressed(const World& world, std::string_view control);

// The same for a controller that asks every physics step: the shown buttons
// are gathered again only when the scene changed (World::structure_version).
class OnScreenButtonCache {
 public:
  bool pressed(const World& world, std::string_view control);

 private:
  std::vector<Ref<OnScreenButton>> shown_;
  uint64_t gathered_at_ = ~0ull;
};

}  // namespace engine
