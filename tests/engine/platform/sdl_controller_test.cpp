// Game controllers along the path their events take in a window: SDL's
// controller events, as SDL queues them, read by Window::poll_events and
// turned by the InputPump into the axes and keys the controllers read,
// together with the keyboard's. No controller or display is needed.
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "tests/engine/platform/sdl_events.h"

namespace engine::sdl_test {
namespace {

// What the game reads after a frame.
struct Reading {
  // The defaults are a player touching nothing, so a frame's expectation names just what differs,
  // and {} means everything is at rest.
  float horizontal = 0.f, vertical = 0.f, mouse_x = 0.f;
  bool space = false, shift = false;
};
struct Frame {
  // Only what changes in this frame. Sticks, buttons and keys keep their state from the frames
  // before it in the same case.
  std::vector<SDL_Event> events;
  Reading then;
};
struct Case {
  const char* name;
  std::vector<Frame> frames;
};

// A window event carries its meaning in a second field, so both the type and the window event id
// have to be set.
SDL_Event focus_lost() {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  return e;
}

class SdlController : public ::testing::Test, public SdlEvents {
 protected:
  // The queue must run before the first fixture exists, because the SdlEvents constructor already
  // flushes it. Starting it per suite meets that.
  static void SetUpTestSuite() { start_queue(); }
  static void TearDownTestSuite() { stop_queue(); }
};

// Each case is a run of frames. A frame's events go through SDL's queue, the window and the pump
// into the world, and then the axes and held keys are compared.
TEST_F(SdlController, SticksTriggersAndButtonsDriveWhatTheKeysDrive) {
  // What a fully pushed right stick adds to "Mouse X" in one frame.
  constexpr float kFullTurn = InputPump::kMouseXPerStickFrame;
  // The expected values fit a dead zone of 0.2 on the sticks, (0.6 - 0.2) / 0.8 = 0.5, and of 0.1
  // on the triggers, (0.55 - 0.1) / 0.9 = 0.5. SDL's stick y grows downwards, so LEFTY -1 reads as
  // Vertical 1. Sources on one axis are not added up: key A at -1 against the stick at 0.5 gives
  // -1, and the stick's 0.5 returns once the key lifts. In the same way X brakes at -1 over the
  // trigger's -0.5, and letting go of X brings the -0.5 back.
  const Case cases[] = {
      {"a stick resting inside its dead zone reads nothing",
       {{{controller_axis(SDL_CONTROLLER_AXIS_LEFTX, 0.12f), controller_axis(SDL_CONTROLLER_AXIS_LEFTY, -0.12f),
          controller_axis(SDL_CONTROLLER_AXIS_RIGHTX, 0.15f), controller_axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.08f)},
         {}}}},
      {"past the dead zone the travel is stretched over 0..1; up is forward",
       {{{controller_axis(SDL_CONTROLLER_AXIS_LEFTX, 0.6f)}, {.horizontal = 0.5f}},
        {{controller_axis(SDL_CONTROLLER_AXIS_LEFTX, 0.f), controller_axis(SDL_CONTROLLER_AXIS_LEFTY, -1.f)},
         {.vertical = 1.f}}}},
      {"per axis the keyboard or the stick, whichever is pushed further",
       {{{controller_axis(SDL_CONTROLLER_AXIS_LEFTX, 0.6f), key(SDL_KEYDOWN, SDLK_a), key(SDL_KEYDOWN, SDLK_w)},
         {.horizontal = -1.f, .vertical = 1.f}},
        {{key(SDL_KEYUP, SDLK_a)}, {.horizontal = 0.5f, .vertical = 1.f}},
        {{key(SDL_KEYUP, SDLK_w)}, {.horizontal = 0.5f}}}},
      {"the triggers accelerate and brake, X brakes fully",
       {{{controller_axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.f)}, {.vertical = 1.f}},
        {{controller_axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.f), controller_axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.55f)},
         {.vertical = -0.5f}},
        {{controller_button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_X)}, {.vertical = -1.f}},
        {{controller_button(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_X)}, {.vertical = -0.5f}}}},
      {"the right stick turns the camera every frame it is held",
       {{{controller_axis(SDL_CONTROLLER_AXIS_RIGHTX, -1.f)}, {.mouse_x = -kFullTurn}},
        {{}, {.mouse_x = -kFullTurn}},
        {{controller_axis(SDL_CONTROLLER_AXIS_RIGHTX, 0.6f)}, {.mouse_x = 0.5f * kFullTurn}}}},
      {"A holds space and B left shift, and the keyboard's hold outlasts the button's",
       {{{controller_button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A),
          controller_button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B)},
         {.space = true, .shift = true}},
        {{key(SDL_KEYDOWN, SDLK_SPACE), controller_button(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A)},
         {.space = true, .shift = true}},
        {{controller_button(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_B)}, {.space = true}},
        {{key(SDL_KEYUP, SDLK_SPACE)}, {}}}},
      {"a button the game has no key for holds nothing",
       {{{controller_button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_Y)}, {}}}},
      {"a controller pulled out lets go of everything it held",
       {{{controller_button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A),
          controller_axis(SDL_CONTROLLER_AXIS_LEFTX, 1.f), controller_axis(SDL_CONTROLLER_AXIS_RIGHTX, 1.f)},
         {.horizontal = 1.f, .mouse_x = kFullTurn, .space = true}},
        {{controller_removed()}, {}}}},
      {"the window losing focus lets go too",
       {{{controller_button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B),
          controller_axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.f)},
         {.vertical = 1.f, .shift = true}},
        {{focus_lost()}, {}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world and pump for each case, so nothing held at the end of one case leaks into the
    // next.
    World world;
    pump = InputPump{};
    // The pump just assigned has lost the screen size that the SdlEvents constructor gave it.
    pump.set_screen({kWidth, kHeight}, {kWidth, kHeight});
    int n = 0;
    for (const Frame& f : c.frames) {
      SCOPED_TRACE("after frame " + std::to_string(++n));
      // Runs for an empty list too, since it still ends the pump's events for the frame. The
      // camera case relies on it: a stick held without a new event has to turn the camera again.
      deliver(world, f.events);
      const Input& in = world.input();
      // A small tolerance is needed because SDL carries the travel as a whole number: 0.6 becomes
      // 19660 of 32767, slightly under 0.6.
      EXPECT_NEAR(in.axis("Horizontal"), f.then.horizontal, 1e-3f);
      EXPECT_NEAR(in.axis("Vertical"), f.then.vertical, 1e-3f);
      EXPECT_NEAR(in.axis("Mouse X"), f.then.mouse_x, 1e-3f);
      EXPECT_EQ(in.key_held("space"), f.then.space);
      EXPECT_EQ(in.key_held("left shift"), f.then.shift);
    }
  }
}

}  // namespace
}  // namespace engine::sdl_test
