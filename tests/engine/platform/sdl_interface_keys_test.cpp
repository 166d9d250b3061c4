// The keyboard, a game controller and the mouse on the interface, along the
// path their events take in a window: SDL's events, as SDL queues them, read
// by Window::poll_events, through the InputPump to the interface's
// navigation (engine/ui/ui_navigator.h) and the buttons' bindings. No
// display or controller is needed.
#include <string>
#include <vector>

#include "engine/register_types.h"
#include "engine/ui/button.h"
#include "tests/engine/platform/sdl_events.h"
#include "tests/support/tap_hold_scene.h"
#include "tests/support/test_world.h"

namespace engine::sdl_test {
namespace {

// Tap (150,150), Hold (350,150) and Back (650,150), the screen's back button.
const std::string kMenu = rh_test::kTapHoldScene + R"(      - name: Back
        components:
          - {type: UiRect, anchor_min: [0, 0], anchor_max: [0, 0], offset_min: [600, 100], offset_max: [700, 200]}
          - {type: Button, back: true, on_click: [{target: Rec, component: Recorder, op: Say, arg: back}]}
)";

// The same with an on-screen joystick at 900..1100 x 100..300: a play screen.
const std::string kPlay = kMenu + R"(      - name: Stick
        components:
          - {type: UiRect, anchor_min: [0, 0], anchor_max: [0, 0], offset_min: [900, 100], offset_max: [1100, 300]}
          - {type: OnScreenJoystick}
)";

// A press without its lift leaves the key or button down into the next step, which is how the
// cases below hold one.
SDL_Event down(SDL_Keycode k, bool repeat = false) { return key(SDL_KEYDOWN, k, repeat); }
SDL_Event up(SDL_Keycode k) { return key(SDL_KEYUP, k); }
SDL_Event pad_down(SDL_GameControllerButton b) { return controller_button(SDL_CONTROLLERBUTTONDOWN, b); }
SDL_Event pad_up(SDL_GameControllerButton b) { return controller_button(SDL_CONTROLLERBUTTONUP, b); }

// One frame's SDL events and what follows them: what the bindings said, the
// focused button ("" when no focus shows) and the hovered one.
struct Step {
  std::vector<SDL_Event> events;
  // The bare arguments of the Say calls in order, such as "back"; empty when no binding may fire
  // in this frame.
  rh_test::Entries said;
  std::string focus;
  // Defaults to no hover, so steps without a mouse can leave it out.
  std::string hover = "";
};
struct Case {
  const char* name;
  // Played in order on one world and one pump: focus, hover and held keys carry over from step to
  // step.
  std::vector<Step> steps;
};

class SdlInterfaceKeys : public ::testing::Test, public SdlEvents {
 protected:
  // Started before the first fixture is built, since the SdlEvents constructor flushes the queue.
  static void SetUpTestSuite() { start_queue(); }
  static void TearDownTestSuite() { stop_queue(); }

  // Plays one case on a freshly loaded scene. After each step it compares three things: what the
  // bindings logged, which button has the focus and which one is hovered.
  void run(const std::string& scene, const Case& c) {
    SCOPED_TRACE(c.name);
    register_engine_types();
    rh_test::TestWorld w;
    ASSERT_TRUE(w.load(scene).empty());
    // Drops whatever loading the scene logged, so the first step sees its own entries alone.
    w.take();
    // A new pump forgets the focus, the hover and the held keys of the case before. It also
    // forgets the screen size, so that is set again.
    pump = InputPump{};
    pump.set_screen({kWidth, kHeight}, {kWidth, kHeight});
    for (size_t i = 0; i < c.steps.size(); ++i) {
      SCOPED_TRACE("after frame " + std::to_string(i + 1));
      const Step& s = c.steps[i];
      deliver(w.world, s.events);
      rh_test::Entries said;
      for (const std::string& entry : w.take())
        if (entry.rfind("Rec:Say ", 0) == 0) said.push_back(entry.substr(8));
      EXPECT_EQ(said, s.said);
      // Null while no focus shows, which is compared as the empty name.
      const Component* focused = pump.navigator().focused();
      EXPECT_EQ(focused ? focused->game_object().name() : "", s.focus);
      const Button* hovered = pump.navigator().hovered();
      EXPECT_EQ(hovered ? hovered->game_object().name() : "", s.hover);
      // What the interface took never reaches the game's keys.
      for (const char* k : {"return", "keypad enter", "escape", "space", "left shift"})
        EXPECT_FALSE(w.world.input().key_held(k)) << k;
    }
  }
};

// The scene has no on-screen joystick, so the arrows, Enter, the d-pad, the stick and A work on
// the buttons instead of steering. The first of these inputs only makes the focus visible, on Tap
// or on the button under the mouse, and does nothing else.
TEST_F(SdlInterfaceKeys, OnAMenuTheKeysAndTheControllerMoveTheFocusAndPressButtons) {
  // Tap, Hold and Back stand in a row at x 150, 350 and 650, so one press right with two repeats
  // shows Tap, then moves to Hold and Back. Hold logs "down" as the press starts and "up" as it
  // ends, while Tap logs "tap" at the lift alone. That is why losing the window's focus before
  // Enter lifts must log nothing. The stick moves once per push: 0.9 shows the focus, 1.0 adds
  // nothing, 0.1 counts as rest, and 0.8 then moves to Hold. Pushing it up finds no button there,
  // so Hold keeps the focus.
  const Case cases[] = {
      {"the first arrow shows the focus, the next ones move it",
       {{{down(SDLK_DOWN), up(SDLK_DOWN)}, {}, "Tap"},
        {{down(SDLK_RIGHT), up(SDLK_RIGHT)}, {}, "Hold"},
        {{down(SDLK_RIGHT), up(SDLK_RIGHT)}, {}, "Back"},
        {{down(SDLK_LEFT)}, {}, "Hold"},
        {{up(SDLK_LEFT)}, {}, "Hold"}}},
      {"a held arrow repeats its move",
       {{{down(SDLK_RIGHT), down(SDLK_RIGHT, true), down(SDLK_RIGHT, true)}, {}, "Back"}, {{up(SDLK_RIGHT)}, {}, "Back"}}},
      {"Enter presses the focused button until it lifts: a hold's press, then its release",
       {{{down(SDLK_RIGHT), up(SDLK_RIGHT), down(SDLK_RIGHT), up(SDLK_RIGHT)}, {}, "Hold"},
        {{down(SDLK_RETURN)}, {"down"}, "Hold"},
        {{down(SDLK_RETURN, true)}, {}, "Hold"},
        {{up(SDLK_RETURN)}, {"up"}, "Hold"}}},
      {"keypad Enter taps; the first Enter only shows the focus",
       {{{down(SDLK_KP_ENTER), up(SDLK_KP_ENTER)}, {}, "Tap"},
        {{down(SDLK_KP_ENTER)}, {}, "Tap"},
        {{up(SDLK_KP_ENTER)}, {"tap"}, "Tap"}}},
      {"Escape presses the back button wherever the focus is, and shows the focus",
       {{{down(SDLK_ESCAPE)}, {"back"}, "Tap"}, {{down(SDLK_ESCAPE, true), up(SDLK_ESCAPE)}, {}, "Tap"}}},
      {"the d-pad moves the focus and A presses until it lifts",
       {{{pad_down(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), pad_up(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)}, {}, "Tap"},
        {{pad_down(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), pad_up(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)}, {}, "Hold"},
        {{pad_down(SDL_CONTROLLER_BUTTON_A)}, {"down"}, "Hold"},
        {{pad_up(SDL_CONTROLLER_BUTTON_A)}, {"up"}, "Hold"},
        {{pad_down(SDL_CONTROLLER_BUTTON_DPAD_LEFT), pad_up(SDL_CONTROLLER_BUTTON_DPAD_LEFT)}, {}, "Tap"},
        {{pad_down(SDL_CONTROLLER_BUTTON_A), pad_up(SDL_CONTROLLER_BUTTON_A)}, {"tap"}, "Tap"}}},
      {"B and Start are back",
       {{{pad_down(SDL_CONTROLLER_BUTTON_B), pad_up(SDL_CONTROLLER_BUTTON_B)}, {"back"}, "Tap"},
        {{pad_down(SDL_CONTROLLER_BUTTON_START), pad_up(SDL_CONTROLLER_BUTTON_START)}, {"back"}, "Tap"}}},
      {"a flick of the left stick moves once, and again after the stick rests",
       {{{controller_axis(SDL_CONTROLLER_AXIS_LEFTX, 0.9f)}, {}, "Tap"},
        {{controller_axis(SDL_CONTROLLER_AXIS_LEFTX, 1.f)}, {}, "Tap"},
        {{controller_axis(SDL_CONTROLLER_AXIS_LEFTX, 0.1f)}, {}, "Tap"},
        {{controller_axis(SDL_CONTROLLER_AXIS_LEFTX, 0.8f)}, {}, "Hold"},
        {{controller_axis(SDL_CONTROLLER_AXIS_LEFTX, 0.f), controller_axis(SDL_CONTROLLER_AXIS_LEFTY, -0.7f)},
         {},
         "Hold"},
        {{controller_axis(SDL_CONTROLLER_AXIS_LEFTY, 0.f), controller_axis(SDL_CONTROLLER_AXIS_LEFTX, -0.7f)},
         {},
         "Tap"}}},
      {"the mouse hovers over buttons and hides the focus; leaving the window ends the hover",
       {{{mouse_motion(350, 150)}, {}, "", "Hold"},
        {{down(SDLK_LEFT), up(SDLK_LEFT)}, {}, "Hold", "Hold"},
        {{mouse_motion(150, 150)}, {}, "", "Tap"},
        {{mouse_motion(500, 500)}, {}, "", ""},
        {{mouse_motion(650, 150), window_event(SDL_WINDOWEVENT_LEAVE)}, {}, "", ""}}},
      {"a finger ends the hover and hides the focus",
       {{{mouse_motion(150, 150), down(SDLK_UP), up(SDLK_UP)}, {}, "Tap", "Tap"},
        {{touch(SDL_FINGERDOWN, 3, 900, 600)}, {}, "", ""},
        {{touch(SDL_FINGERUP, 3, 900, 600)}, {}, "", ""}}},
      {"the window losing the keyboard lets go of Enter's press without a tap",
       {{{down(SDLK_RIGHT), up(SDLK_RIGHT)}, {}, "Tap"},
        {{down(SDLK_RETURN)}, {}, "Tap"},
        {{window_event(SDL_WINDOWEVENT_FOCUS_LOST), up(SDLK_RETURN)}, {}, "Tap"}}},
  };
  for (const Case& c : cases) run(kMenu, c);
}

// One world and pump are used from start to end, so each part lets go of its keys before the next
// one begins. The joystick in the scene is what makes the arrows, A and B steer the hero.
TEST_F(SdlInterfaceKeys, InPlayTheKeysSteerTheHeroAndEscapeStillPresses) {
  register_engine_types();
  rh_test::TestWorld w;
  ASSERT_TRUE(w.load(kPlay).empty());
  w.take();
  // A reference into the world, so it shows the state after the latest deliver() without being
  // fetched again.
  const Input& in = w.world.input();

  deliver(w.world, {down(SDLK_RIGHT), down(SDLK_UP)});
  EXPECT_FLOAT_EQ(in.axis("Horizontal"), 1.f) << "the arrows walk";
  EXPECT_FLOAT_EQ(in.axis("Vertical"), 1.f);
  // On the menu the same arrow would have shown the focus.
  EXPECT_EQ(pump.navigator().focused(), nullptr);
  deliver(w.world, {up(SDLK_RIGHT), up(SDLK_UP)});
  EXPECT_FLOAT_EQ(in.axis("Horizontal"), 0.f);

  // On a menu A would press the focused button and B would go back; here both become held keys for
  // the game.
  deliver(w.world, {pad_down(SDL_CONTROLLER_BUTTON_A), pad_down(SDL_CONTROLLER_BUTTON_B)});
  EXPECT_TRUE(in.key_held("space")) << "A jumps";
  EXPECT_TRUE(in.key_held("left shift")) << "B sprints";
  deliver(w.world, {pad_up(SDL_CONTROLLER_BUTTON_A), pad_up(SDL_CONTROLLER_BUTTON_B)});
  EXPECT_FALSE(in.key_held("space"));

  deliver(w.world, {down(SDLK_ESCAPE), up(SDLK_ESCAPE)});
  // The whole log is compared, so the press and the lift together must fire the binding exactly
  // once.
  EXPECT_EQ(w.take(), rh_test::Entries{"Rec:Say back"}) << "Escape: the back button (pause)";
  // The interface took Escape, so the game must not see it as held as well.
  EXPECT_FALSE(in.key_held("escape"));
  deliver(w.world, {pad_down(SDL_CONTROLLER_BUTTON_START), pad_up(SDL_CONTROLLER_BUTTON_START)});
  EXPECT_EQ(w.take(), rh_test::Entries{"Rec:Say back"}) << "Start: the same";
  EXPECT_EQ(pump.navigator().focused(), nullptr) << "no focus is drawn while the keys steer";

  // A key held for the hero before a menu covers the play controls lets go as it lifts.
  deliver(w.world, {down(SDLK_LEFT)});
  // Hides the joystick while the left arrow is still down, which turns the play screen into a
  // menu.
  w.object("Canvas/Stick").set_active(false);
  // A frame without events: the change of screen alone does not cut off the held key, and the axis
  // stays at -1.
  deliver(w.world, {});
  EXPECT_FLOAT_EQ(in.axis("Horizontal"), -1.f);
  // The lift has to reach the game's keys although a menu is up now. If the interface took it, the
  // axis would stay at -1 and the hero would keep walking.
  deliver(w.world, {up(SDLK_LEFT)});
  EXPECT_FLOAT_EQ(in.axis("Horizontal"), 0.f);
  // A press that begins on the menu belongs to the interface from the start, so the axis does not
  // move and the focus appears.
  deliver(w.world, {down(SDLK_LEFT), up(SDLK_LEFT)});
  EXPECT_FLOAT_EQ(in.axis("Horizontal"), 0.f) << "a menu now: the arrow moves the focus";
  ASSERT_NE(pump.navigator().focused(), nullptr);
}

}  // namespace
}  // namespace engine::sdl_test
