// Taps, clicks and holds along the path they take in a window: SDL's events,
// as SDL queues them, read by Window::poll_events, routed by the InputPump
// to the interface's buttons and their bindings. No display is needed.
#include <string>
#include <vector>

#include "engine/register_types.h"
#include "tests/engine/platform/sdl_events.h"
#include "tests/support/tap_hold_scene.h"
#include "tests/support/test_world.h"

namespace engine::sdl_test {
namespace {

// Each case is a run of frames: a step's SDL events go through deliver, and said() then gives what
// the bindings recorded since the step before. The scene is loaded once and serves the whole
// table, so a case has to let go of its pointers before the next one starts. The checks after a
// case's last step hold it to that.
const std::string& kButtons = rh_test::kTapHoldScene;

// One frame's SDL events and what the bindings say after them.
struct Step {
  std::vector<SDL_Event> events;
  rh_test::Entries said;
};
struct Case {
  const char* name;
  std::vector<Step> steps;
};

class SdlButtons : public ::testing::Test, public SdlEvents {
 protected:
  static void SetUpTestSuite() { start_queue(); }
  static void TearDownTestSuite() { stop_queue(); }
  void SetUp() override {
    register_engine_types();
    ASSERT_TRUE(w.load(kButtons).empty());
    // Drops whatever loading recorded, so that the first step sees only its own entries.
    w.take();
  }
  rh_test::Entries said() {
    rh_test::Entries out;
    // take() hands over the record and empties it, so entries of other kinds are used up here too.
    // The prefix is eight characters long and must stand at the very start: "Rec:Say tap" comes
    // out as "tap".
    for (const std::string& entry : w.take())
      if (entry.rfind("Rec:Say ", 0) == 0) out.push_back(entry.substr(8));
    return out;
  }
  rh_test::TestWorld w;
};

TEST_F(SdlButtons, TouchesAndClicksRunTheBindingsOfTheButtonsUnderThem) {
  // In the last two cases the real event and its made-up twin arrive in the same frame at the same
  // point. A pump that passed on both would show as a second "tap", or as a pointer still held at
  // the end.
  const Case cases[] = {
      {"a finger taps the tap button",
       {{{touch(SDL_FINGERDOWN, 3, 150, 150)}, {}}, {{touch(SDL_FINGERUP, 3, 155, 145)}, {"tap"}}}},
      {"a finger tap within one frame",
       {{{touch(SDL_FINGERDOWN, 3, 150, 150), touch(SDL_FINGERUP, 3, 150, 150)}, {"tap"}}}},
      {"a finger lifted off the button taps nothing",
       {{{touch(SDL_FINGERDOWN, 3, 150, 150)}, {}}, {{touch(SDL_FINGERUP, 3, 600, 500)}, {}}}},
      {"a finger holds the hold button: its press, then its release on lifting",
       {{{touch(SDL_FINGERDOWN, 4, 350, 150)}, {"down"}},
        {{touch(SDL_FINGERMOTION, 4, 360, 160)}, {}},
        {{touch(SDL_FINGERUP, 4, 360, 160)}, {"up"}}}},
      {"the mouse clicks the tap button",
       {{{mouse(SDL_MOUSEBUTTONDOWN, 150, 150)}, {}}, {{mouse(SDL_MOUSEBUTTONUP, 150, 150)}, {"tap"}}}},
      {"the mouse holds the hold button and lets go elsewhere",
       {{{mouse(SDL_MOUSEBUTTONDOWN, 350, 150)}, {"down"}}, {{mouse(SDL_MOUSEBUTTONUP, 900, 600)}, {"up"}}}},
      {"the mouse SDL makes up from a touch is no second tap",
       {{{touch(SDL_FINGERDOWN, 5, 150, 150), mouse(SDL_MOUSEBUTTONDOWN, 150, 150, SDL_TOUCH_MOUSEID)}, {}},
        {{touch(SDL_FINGERUP, 5, 150, 150), mouse(SDL_MOUSEBUTTONUP, 150, 150, SDL_TOUCH_MOUSEID)}, {"tap"}}}},
      {"the touches SDL makes up from the mouse are no second click",
       {{{mouse(SDL_MOUSEBUTTONDOWN, 150, 150), touch(SDL_FINGERDOWN, 0, 150, 150, SDL_MOUSE_TOUCHID)}, {}},
        {{mouse(SDL_MOUSEBUTTONUP, 150, 150), touch(SDL_FINGERUP, 0, 150, 150, SDL_MOUSE_TOUCHID)}, {"tap"}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (size_t i = 0; i < c.steps.size(); ++i) {
      deliver(w.world, c.steps[i].events);
      EXPECT_EQ(said(), c.steps[i].said) << "after frame " << i + 1;
    }
    // A hold left behind would change the next case, since they share one world and one pump.
    EXPECT_EQ(pump.router().hold_count(), 0u) << "every pointer let go";
    EXPECT_FALSE(w.world.input().pointer_held());
  }
}

}  // namespace
}  // namespace engine::sdl_test
