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
//
// Events are plain records (events.h), so tests drive the pump without a window.
#include <string>
#include <vector>

#include "engine/platform/events.h"
#include "engine/ui/pointer_router.h"

namespace engine {

class InputPump {
 public:
  static constexpr int64_t kMousePointer = -1;
  static constexpr float kMouseXPerReferencePixel = 0.1f;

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

 private:
  Vec2 mouse_point(const PlatformEvent& e) const;
  Vec2 finger_point(const PlatformEvent& e) const;
  void key(World& world, int32_t keycode, bool down);
  void update_axes(World& world);
  void pointer_down(World& world, int64_t pointer, const Vec2& point);
  void pointer_up(World& world, int64_t pointer, const Vec2& point);
  void pointer_moved(int64_t pointer, const Vec2& point, float dx_pixels);

  Vec2 window_{1280.f, 720.f};
  Vec2 drawable_{1280.f, 720.f};
  PointerRouter router_;
  std::vector<std::string> held_keys_;  // keys this pump has set held
  std::vector<int64_t> pointers_down_;
  int64_t primary_finger_ = 0;
  bool has_primary_finger_ = false;
  float mouse_x_pixels_ = 0.f;  // drawable pixels the primary pointer moved this frame
};

}  // namespace engine
