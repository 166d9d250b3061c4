#pragma once
// Which interface control a finger lands on: the controls of every live
// canvas in drawing order (ui_walk.h), the one drawn last on top. Only the
// controls take fingers: buttons, on-screen joysticks, on-screen buttons,
// sliders and scroll contents. Hidden objects are not walked, so they take
// none, and inside a scroll content a control takes fingers only where it
// shows through the viewport. A shown ModalPanel (modal_panel.h) cuts off
// every control drawn before it.
#include <vector>

#include "engine/ui/ui_walk.h"

namespace engine {

struct UiTarget {
  enum class Kind : uint8_t { Button, Joystick, TouchButton, Slider, Scroll };
  Kind kind = Kind::Button;
  Component* control = nullptr;  // a Button, OnScreenJoystick, OnScreenButton, Slider or ScrollContent, live
  ScreenRect rect;               // where it is on screen, pixels
  float scale = 1.f;             // its canvas's screen pixels per reference pixel
  UiViewport viewport;           // the scroll contents it is inside
};

// Replaces `out` with the live controls of the interface, bottom-most first,
// from the last shown ModalPanel on.
void collect_ui_targets(UiWalker& walker, const World& world, const Vec2& screen_size, std::vector<UiTarget>& out);

// The top-most target that `point` is on (inside its rect and its
// viewport); nullptr when there is none.
const UiTarget* hit_test(const std::vector<UiTarget>& targets, const Vec2& point);

}  // namespace engine
