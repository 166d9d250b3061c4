#pragma once
// Which interface control a finger lands on: the controls of every live
// canvas in drawing order (ui_walk.h), the one drawn last on top. Only the
// controls take fingers: buttons, on-screen joysticks and on-screen
// buttons. Hidden objects are not walked, so they take none.
#include <vector>

#include "engine/ui/ui_walk.h"

namespace engine {

struct UiTarget {
  enum class Kind : uint8_t { Button, Joystick, TouchButton };
  Kind kind = Kind::Button;
  Component* control = nullptr;  // a Button, OnScreenJoystick or OnScreenButton, live
  ScreenRect rect;               // where it is on screen, pixels
};

// Replaces `out` with the live controls of the interface, bottom-most first.
void collect_ui_targets(UiWalker& walker, const World& world, const Vec2& screen_size, std::vector<UiTarget>& out);

// The top-most target whose rect contains `point`; nullptr when none does.
const UiTarget* hit_test(const std::vector<UiTarget>& targets, const Vec2& point);

}  // namespace engine
