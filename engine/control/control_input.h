#pragma once
// The player's steering as the player controllers read it: the on-screen
// joystick, the keyboard (w a s d and the arrow keys) and the axes
// "Horizontal" and "Vertical". The strongest of the three wins, so a source
// that reads zero never dilutes another and two never add up past full.
#include "engine/core/input.h"
#include "engine/core/reflection.h"

namespace engine {

class OnScreenJoystick;

// Keys and axes: x right, y forward (up on the stick), inside the unit circle.
Vec2 keyboard_stick(const Input& input);

// What live_joystick found, and the world's structure version it last
// searched at: with none shown it searches again only once that changed.
struct JoystickCache {
  Ref<OnScreenJoystick> found;
  uint64_t searched_at = ~0ull;
};

// `preferred` when it is live; else the first live joystick in the world,
// remembered in `cache` while it stays live. nullptr when none is shown.
OnScreenJoystick* live_joystick(const World& world, const Ref<OnScreenJoystick>& preferred, JoystickCache& cache);

// The player's stick: the joystick's output, the keyboard or the axes, whichever is strongest.
Vec2 player_stick(World& world, const Ref<OnScreenJoystick>& preferred, JoystickCache& cache);

// -1, 0 or 1 from two opposed controls.
inline float axis_from(bool negative, bool positive) { return (positive ? 1.f : 0.f) - (negative ? 1.f : 0.f); }

}  // namespace engine
