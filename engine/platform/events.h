#pragma once
// What the window hands the game each frame: plain event records shaped like
// SDL's, so the mapping to the game's input can be driven from a test with
// hand-made events and no window.
#include <cstdint>

namespace engine {

struct PlatformEvent {
  enum class Type : uint8_t {
    Quit,        // the window was closed
    KeyDown,
    KeyUp,
    MouseDown,
    MouseUp,
    MouseMove,
    MouseWheel,  // x, y: where the pointer is; value: notches, positive away from the player
    FingerDown,
    FingerUp,
    FingerMove,
    FocusLost,   // the window lost the keyboard: every held key lets go
    MouseLeft,   // the mouse pointer left the window
    ControllerAxis,        // a game controller's stick or trigger moved
    ControllerButtonDown,
    ControllerButtonUp,
    ControllerRemoved,     // a game controller went away: what it held lets go
  };

  Type type = Type::Quit;
  int32_t key = 0;      // keys: the SDL keycode (engine/platform/keys.h)
  bool repeat = false;  // keys: an auto-repeat of a held key
  uint8_t button = 0;   // mouse: 1 left, 2 middle, 3 right
  int64_t finger = 0;   // fingers: the finger's id, stable while it touches
  // Mouse: window points from the top-left corner. Fingers: fractions 0..1
  // of the window from the top-left corner, as SDL reports touches.
  float x = 0.f, y = 0.f;
  float dx = 0.f, dy = 0.f;  // moves: the movement since the last event, same units
  int32_t controller = 0;    // game controllers: the controller's id while it is connected
  uint8_t control = 0;       // game controllers: the axis or the button (engine/platform/pad.h)
  float value = 0.f;         // controller axes: sticks -1..1 (x right, y down), triggers 0..1
};

}  // namespace engine
