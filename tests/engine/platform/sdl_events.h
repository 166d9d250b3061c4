#pragma once
// SDL's events made as SDL makes them, for tests of the window's input path
// (Window::poll_events, then the InputPump). Positions are interface pixels
// of a 1280 x 720 window (origin bottom-left), turned into what SDL reports.
// Only SDL's event queue is needed: SdlEvents starts it for a test suite.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/input_pump.h"
#include "engine/platform/window.h"

namespace engine::sdl_test {

inline constexpr float kWidth = 1280.f, kHeight = 720.f;

inline SDL_Event touch(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x / kWidth;           // fractions of the window from its top-left corner
  e.tfinger.y = 1.f - y / kHeight;
  return e;
}
inline SDL_Event mouse(Uint32 type, float x, float y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = static_cast<Sint32>(x);  // window points from the top-left corner
  e.button.y = static_cast<Sint32>(kHeight - y);
  return e;
}
inline SDL_Event key(Uint32 type, SDL_Keycode code, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = code;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}
// The mouse moved to (x, y) by (dx, dy), interface pixels.
inline SDL_Event mouse_motion(float x, float y, float dx = 1.f, float dy = 0.f) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = static_cast<Sint32>(x);
  e.motion.y = static_cast<Sint32>(kHeight - y);
  e.motion.xrel = static_cast<Sint32>(dx);
  e.motion.yrel = static_cast<Sint32>(-dy);
  return e;
}
inline SDL_Event window_event(SDL_WindowEventID what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = static_cast<Uint8>(what);
  return e;
}

// Game controllers: `travel` -1..1 for sticks (x right, y down), 0..1 for triggers.
inline SDL_Event controller_axis(SDL_GameControllerAxis axis, float travel, SDL_JoystickID which = 0) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = which;
  e.caxis.axis = static_cast<Uint8>(axis);
  e.caxis.value = static_cast<Sint16>(travel * 32767.f);
  return e;
}
inline SDL_Event controller_button(Uint32 type, SDL_GameControllerButton button, SDL_JoystickID which = 0) {
  SDL_Event e{};
  e.type = type;
  e.cbutton.which = which;
  e.cbutton.button = static_cast<Uint8>(button);
  e.cbutton.state = type == SDL_CONTROLLERBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  return e;
}
inline SDL_Event controller_removed(SDL_JoystickID which = 0) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERDEVICEREMOVED;
  e.cdevice.which = which;
  return e;
}

// SDL's event queue for a suite, emptied for each test, and the window's
// reading of it into a pump.
class SdlEvents {
 public:
  static void start_queue() { ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
  static void stop_queue() { SDL_Quit(); }

  SdlEvents() {
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    pump.set_screen({kWidth, kHeight}, {kWidth, kHeight});
  }
  // Queues the events, then reads them as the window loop does.
  void deliver(World& world, std::vector<SDL_Event> events) {
    for (SDL_Event& e : events) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    read_.clear();
    window_.poll_events(read_);
    for (const PlatformEvent& e : read_) pump.handle(world, e);
    pump.end_events(world);
  }

  InputPump pump;

 private:
  Window window_;  // never opened: only its event reading is used
  std::vector<PlatformEvent> read_;
};

}  // namespace engine::sdl_test
