#pragma once
// InputPump: the window's events into the game.
//
//   keys      held by name in world.input() (keys.h: "w", "space", "left
//             shift"...); WASD and the arrow keys also drive the axes
//             "Horizontal" (d/right +1, a/left -1) and "Vertical" (w/up +1,
//             s/down -1), as a stick would.
//   pointers  the left mouse button and every finger go to the interface's
//             controls (engine/ui/pointer_router.h); world.input()'s pointer
//             is held while any of them is down.
//   "Mouse X" the horizontal movement of the primary pointer (the mouse, or
//             the first finger down) over the frame, 0.1 per reference pixel
//             of the interface (720 pixels high), while no control holds it.
//   game controllers (pad.h), all of them as one:
//             the left stick drives "Horizontal" and "Vertical" and the
//             triggers "Vertical" (right +, left -), past a dead zone; per
//             axis the source pushed furthest wins, keys or controller. The
//             right stick turns the camera through "Mouse X". Buttons hold the
//             keys they stand for: A "space" (jump; the car's handbrake; fly
//             up), B "left shift" (sprint; fly down); X brakes, as the left
//             trigger pulled full. Pulling one out lets go of all the controllers held.
//   the interface's keys (engine/ui/ui_navigator.h):
//             Escape, and a controller's Start, click the back button on top
//             (in play the pause button). While the interface owns the keys
//             (a menu, or a modal panel over the play controls) the arrow
//             keys, the d-pad and flicks of the left stick move the focus;
//             Enter, keypad Enter and A press the focused button until they
//             lift; B is back. The keys it takes do not reach world.input():
//             A does not jump while it presses a button. The d-pad is the
//             interface's always; in play the arrows walk, A jumps and B
//             sprints. Mouse moves hover over buttons and hide the focus.
//
// Events are plain records (events.h), so tests drive the pump without a window.
#include <string>
#include <vector>

#include "engine/platform/events.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/ui_navigator.h"

namespace engine {

class InputPump {
 public:
  static constexpr int64_t kMousePointer = -1;
  static constexpr float kMouseXPerReferencePixel = 0.1f;
  // Stick travel (0..1) that reads as nothing: worn sticks rest off centre.
  // Past it, the travel is stretched back over 0..1.
  static constexpr float kStickDeadZone = 0.2f;
  static constexpr float kTriggerDeadZone = 0.1f;
  // "Mouse X" a frame for the right stick pushed full: as the pointer
  // moving 6 reference pixels a frame.
  static constexpr float kMouseXPerStickFrame = 6.f * kMouseXPerReferencePixel;
  // A flick of the left stick moves the focus once when it passes
  // kFlickTravel (0..1) along an axis, and again only after it came back
  // inside kFlickRest on both.
  static constexpr float kFlickTravel = 0.6f;
  static constexpr float kFlickRest = 0.3f;

  // The window's size in points and its drawable's in pixels, which the
  // interface is laid out in.
  void set_screen(const Vec2& window_points, const Vec2& drawable_pixels);
  void handle(World& world, const PlatformEvent& event);
  // After a frame's events, before the world steps: writes the frame's
  // "Mouse X" and starts counting the next frame's.
  void end_events(World& world);
  // Lets go of every key and pointer (the window lost focus).
  void release_all(World& world);

  const PointerRouter& router() const { return router_; }
  const UiNavigator& navigator() const { return navigator_; }

 private:
  Vec2 mouse_point(const PlatformEvent& e) const;
  Vec2 finger_point(const PlatformEvent& e) const;
  void key_down(World& world, int32_t keycode, bool repeat);
  void key_up(World& world, int32_t keycode);
  void key(World& world, int32_t keycode, bool down);
  // The interface's part of a controller button; true when it took it.
  bool navigate_by_button(World& world, uint8_t button, bool down);
  void flick(World& world);
  void controller_axis(World& world, uint8_t axis, float value);
  void controller_button(World& world, uint8_t button, bool down);
  void release_controllers(World& world);
  // Writes a key's held state: held by the keyboard or by a controller button.
  void refresh_key(World& world, const std::string& name);
  void update_axes(World& world);
  void pointer_down(World& world, int64_t pointer, const Vec2& point);
  void pointer_up(World& world, int64_t pointer, const Vec2& point);
  void pointer_moved(int64_t pointer, const Vec2& point, float dx_pixels);

  Vec2 window_{1280.f, 720.f};
  Vec2 drawable_{1280.f, 720.f};
  PointerRouter router_;
  UiNavigator navigator_;
  bool flick_armed_ = true;  // the left stick rested since its last flick
  std::vector<std::string> held_keys_;  // keys the keyboard holds
  // The game controllers, as one: raw travel, before the dead zones.
  struct Controllers {
    Vec2 left{0.f};  // x right, y down, -1..1
    float right_x = 0.f;
    float trigger_left = 0.f, trigger_right = 0.f;  // 0..1
    bool brake = false;                             // X
    std::vector<std::string> keys;                  // keys its buttons hold
  } controllers_;
  std::vector<int64_t> pointers_down_;
  int64_t primary_finger_ = 0;
  bool has_primary_finger_ = false;
  float mouse_x_pixels_ = 0.f;  // drawable pixels the primary pointer moved this frame
};

}  // namespace engine
