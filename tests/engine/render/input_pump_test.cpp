/*
 * Feeds hand-built platform events through an InputPump into a loaded scene and checks how the
 * on-screen controls and the world's Input respond. The fixture builds a fresh world and pump for
 * each test; events go in through send(), button bindings come back as text through said(), and
 * pressed state, stick values and axes are read straight from their owners. The pump follows each
 * finger from down to up, so the order of events within a test matters. Mouse movement is read as
 * an axis after end_events() has closed the frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/events.h"
#include "engine/platform/input_pump.h"
#include "engine/platform/keys.h"
#include "engine/register_types.h"
#include "engine/ui/button.h"
#include "engine/ui/touch_controls.h"
#include "tests/support/tap_hold_scene.h"
#include "tests/support/test_world.h"

namespace engine {
namespace {

using Type = PlatformEvent::Type;
using rh_test::Entries;

// A 1280 x 720 interface. In interface pixels (origin bottom-left):
//   Tap   100..200 x 100..200   a tap button: on_click says "tap"
//   Hold  300..400 x 100..200   a hold button: on_press "down", on_release "up"
//   Stick 600..800 x 100..300   the joystick
//   Jump  1000..1100 x 100..200 an on-screen button
const std::string kControls = rh_test::kTapHoldScene + R"(
      - name: Stick
        components:
          - {type: UiRect, anchor_min: [0, 0], anchor_max: [0, 0], offset_min: [600, 100], offset_max: [800, 300]}
          - {type: OnScreenJoystick}
      - name: Jump
        components:
          - {type: UiRect, anchor_min: [0, 0], anchor_max: [0, 0], offset_min: [1000, 100], offset_max: [1100, 200]}
          - {type: OnScreenButton, control: jump}
)";

// Touches come as fractions of the window from its top-left corner, as SDL
// reports them; these take interface pixels.
PlatformEvent finger(Type type, int64_t id, float x, float y) {
  PlatformEvent e;
  e.type = type;
  e.finger = id;
  // The divisors are the screen size given in SetUp, and y is flipped because window fractions
  // grow downward. Pixel (150, 150) becomes x = 150 / 1280 = 0.117 and y = 1 - 150 / 720 = 0.792.
  e.x = x / 1280.f;
  e.y = 1.f - y / 720.f;
  return e;
}

PlatformEvent key(Type type, int32_t keycode) {
  PlatformEvent e;
  e.type = type;
  e.key = keycode;
  return e;
}

class InputPumpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    register_engine_types();
    // The types have to be registered before this, because the scene text names its components by
    // type. An empty problem list means the whole scene was understood.
    ASSERT_TRUE(w.load(kControls).empty());
    // Drops whatever was recorded while loading, so the first said() of a test reports only what
    // its own events caused.
    w.take();
    // Equal window and drawable sizes make one window point one pixel. The high-density mouse test
    // replaces this with unequal sizes.
    pump.set_screen({1280.f, 720.f}, {1280.f, 720.f});
  }

  void send(const PlatformEvent& e) { pump.handle(w.world, e); }
  // What the bindings said since the last call.
  Entries said() {
    Entries out;
    // Keeps only the entries a binding wrote and cuts their eight-character prefix: "Rec:Say tap"
    // becomes "tap". Taking the log also empties it, so two calls in a row do not see the same
    // entry twice.
    for (const std::string& entry : w.take())
      if (entry.rfind("Rec:Say ", 0) == 0) out.push_back(entry.substr(8));
    return out;
  }
  // The component is dereferenced unchecked, so the name must belong to an object that has a
  // Button.
  Button& button(const char* name) { return *w.object(name).get_component<Button>(); }

  rh_test::TestWorld w;
  InputPump pump;
};

TEST_F(InputPumpTest, AFingerPressesAButtonGoingDownAndReleasesItLiftingOverIt) {
  send(finger(Type::FingerDown, 7, 150, 150));
  EXPECT_TRUE(button("Tap").is_pressed());
  EXPECT_TRUE(w.world.input().pointer_held());
  EXPECT_EQ(said(), Entries{}) << "a tap button acts when the finger lifts";
  // Ten pixels from where it went down, yet still inside the 100..200 square, so the lift counts
  // as a click.
  send(finger(Type::FingerUp, 7, 160, 140));
  EXPECT_FALSE(button("Tap").is_pressed());
  EXPECT_FALSE(w.world.input().pointer_held());
  EXPECT_EQ(said(), Entries{"tap"});
}

TEST_F(InputPumpTest, AFingerLiftedOffATapButtonClicksNothing) {
  send(finger(Type::FingerDown, 1, 150, 150));
  // (500, 500) lies outside all four controls.
  send(finger(Type::FingerMove, 1, 500, 500));
  send(finger(Type::FingerUp, 1, 500, 500));
  EXPECT_EQ(said(), Entries{});
  EXPECT_FALSE(button("Tap").is_pressed()) << "the press is forgotten";
  send(finger(Type::FingerDown, 2, 150, 150));
  send(finger(Type::FingerUp, 2, 150, 150));
  EXPECT_EQ(said(), Entries{"tap"}) << "and the next tap works";
}

TEST_F(InputPumpTest, AHoldButtonRunsItsPressAndAlwaysItsRelease) {
  send(finger(Type::FingerDown, 1, 350, 150));
  EXPECT_EQ(said(), Entries{"down"});
  send(finger(Type::FingerUp, 1, 350, 150));
  EXPECT_EQ(said(), Entries{"up"});
  send(finger(Type::FingerDown, 1, 350, 150));
  send(finger(Type::FingerUp, 1, 900, 600));
  EXPECT_EQ(said(), (Entries{"down", "up"})) << "lifted elsewhere, the hold still ends";
}

TEST_F(InputPumpTest, FingersOnDifferentControlsActTogether) {
  auto& stick = *w.object("Stick").get_component<OnScreenJoystick>();
  auto& jump = *w.object("Jump").get_component<OnScreenButton>();
  // Full deflection comes at 0.3 of the joystick's width, here 60 pixels: a finger moved from x =
  // 700 to x = 760 reads as 1.
  const float travel = 0.3f * 200.f;  // of a 200 x 200 joystick
  send(finger(Type::FingerDown, 10, 700, 200));  // the stick's centre
  send(finger(Type::FingerDown, 11, 1050, 150));
  EXPECT_TRUE(jump.pressed());
  send(finger(Type::FingerMove, 10, 700 + travel, 200));
  EXPECT_NEAR(stick.value().x, 1.f, 1e-5f);
  EXPECT_NEAR(stick.value().y, 0.f, 1e-5f);
  // 180 pixels down from the centre is y = 20, below the joystick's own rectangle. The finger
  // still steers it, and three times the full travel reads as -1, not -3.
  send(finger(Type::FingerMove, 10, 700, 200 - 3 * travel));  // far off: clamped to the circle
  EXPECT_NEAR(stick.value().y, -1.f, 1e-5f);
  send(finger(Type::FingerMove, 11, 1200, 600));  // the jump finger wanders: the stick is not its
  EXPECT_NEAR(stick.value().y, -1.f, 1e-5f);
  EXPECT_TRUE(jump.pressed()) << "held while the finger is down";
  send(finger(Type::FingerUp, 11, 1200, 600));
  EXPECT_FALSE(jump.pressed());
  // pointer_held() speaks for all pointers together, so it turns false only when the last finger
  // has lifted.
  EXPECT_TRUE(w.world.input().pointer_held()) << "one finger is still down";
  send(finger(Type::FingerUp, 10, 700, 200));
  EXPECT_EQ(stick.value(), Vec2(0.f)) << "let go, the stick centres";
  EXPECT_FALSE(w.world.input().pointer_held());
}

TEST_F(InputPumpTest, AControlKeepsTheFingerItHasAndHiddenOnesTakeNone) {
  send(finger(Type::FingerDown, 1, 150, 150));
  send(finger(Type::FingerDown, 2, 160, 160));  // a second finger on the same button
  send(finger(Type::FingerUp, 2, 160, 160));
  EXPECT_EQ(said(), Entries{}) << "only the first finger's lift counts";
  send(finger(Type::FingerUp, 1, 150, 150));
  EXPECT_EQ(said(), Entries{"tap"});

  // Done after the first finger has lifted, so that the hidden button is tested with no press left
  // over.
  w.object("Tap").set_active(false);
  send(finger(Type::FingerDown, 3, 150, 150));
  send(finger(Type::FingerUp, 3, 150, 150));
  EXPECT_EQ(said(), Entries{}) << "a hidden button is not there";
}

TEST_F(InputPumpTest, TheMouseIsAPointerInWindowPointsOnAHighDensityDrawable) {
  pump.set_screen({640.f, 360.f}, {1280.f, 720.f});  // two pixels per point
  PlatformEvent down;
  down.type = Type::MouseDown;
  down.button = 1;
  down.x = 75.f;           // 150 pixels from the left
  // Mouse positions are window points from the top, not fractions. 285 points down is 570 pixels,
  // which leaves 150 of the 720 to the bottom edge, so the press lands on Tap.
  down.y = 360.f - 75.f;   // 150 pixels from the bottom
  send(down);
  EXPECT_TRUE(button("Tap").is_pressed());
  // Copying the press keeps its position and button, so the lift happens over the same control.
  PlatformEvent up = down;
  up.type = Type::MouseUp;
  send(up);
  EXPECT_EQ(said(), Entries{"tap"});

  PlatformEvent right = down;
  right.button = 3;  // only the left button presses
  send(right);
  EXPECT_FALSE(button("Tap").is_pressed());
}

TEST_F(InputPumpTest, KeysAreHeldByNameAndDriveTheAxes) {
  Input& in = w.world.input();
  send(key(Type::KeyDown, keys::kW));
  send(key(Type::KeyDown, keys::kLeft));
  send(key(Type::KeyDown, keys::kLeftShift));
  EXPECT_TRUE(in.key_held("w"));
  EXPECT_TRUE(in.key_held("left shift"));
  EXPECT_FLOAT_EQ(in.axis("Vertical"), 1.f);
  EXPECT_FLOAT_EQ(in.axis("Horizontal"), -1.f);
  // Left is still held from above, so the two keys add up to -1 + 1 = 0.
  send(key(Type::KeyDown, keys::kD));  // left and right together cancel
  EXPECT_FLOAT_EQ(in.axis("Horizontal"), 0.f);
  send(key(Type::KeyUp, keys::kW));
  EXPECT_FALSE(in.key_held("w"));
  EXPECT_FLOAT_EQ(in.axis("Vertical"), 0.f);

  PlatformEvent lost;
  lost.type = Type::FocusLost;
  send(lost);
  EXPECT_FALSE(in.key_held("left shift")) << "a window that loses the keyboard lets every key go";
  EXPECT_FLOAT_EQ(in.axis("Horizontal"), 0.f);
}

TEST_F(InputPumpTest, MouseXIsTheFramesHorizontalMovementOfAFreePointer) {
  PlatformEvent move;
  move.type = Type::MouseMove;
  move.x = 640.f;
  move.y = 100.f;
  move.dx = 12.f;
  send(move);
  move.dx = 8.f;
  send(move);
  // Movement is summed over the frame's events, 12 + 8 = 20, and turned into the axis value here.
  // Closing the next frame without a move gives 0, so the sum does not carry over.
  pump.end_events(w.world);
  EXPECT_FLOAT_EQ(w.world.input().axis("Mouse X"), 20.f * InputPump::kMouseXPerReferencePixel);
  pump.end_events(w.world);
  EXPECT_FLOAT_EQ(w.world.input().axis("Mouse X"), 0.f) << "a frame without movement";

  send(finger(Type::FingerDown, 5, 700, 200));  // on the joystick
  PlatformEvent drag = finger(Type::FingerMove, 5, 720, 200);
  // finger() fills in only the position. The movement of a touch is a fraction of the window too,
  // so 20 pixels are 20 / 1280.
  drag.dx = 20.f / 1280.f;
  send(drag);
  pump.end_events(w.world);
  EXPECT_FLOAT_EQ(w.world.input().axis("Mouse X"), 0.f) << "a finger on a control turns no camera";
}

TEST(KeyNames, AreSdlsNamesInLowerCase) {
  struct Case {
    int32_t keycode;
    const char* name;
  };
  const Case cases[] = {
      {keys::kW, "w"},          {keys::kSpace, "space"}, {keys::kLeftShift, "left shift"},
      {keys::kRightShift, "right shift"}, {keys::kUp, "up"},       {keys::kLeft, "left"},
      {keys::kF1, "f1"},        {keys::kReturn, "return"}, {keys::kEscape, "escape"},
  };
  // These are the same spellings that Input::key_held() is asked with, such as "left shift" with a
  // space.
  for (const Case& c : cases) EXPECT_EQ(keys::name_of(c.keycode), c.name) << "keycode " << c.keycode;
}

}  // namespace
}  // namespace engine
