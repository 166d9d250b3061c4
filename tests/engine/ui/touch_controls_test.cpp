/*
 * Drives the on-screen joystick and button through their setters, with no touch events, and
 * compares what they store with what they report to the game. Joystick and jump button are
 * children of one canvas, so switching that canvas off hides both. The joystick keeps a raw value
 * and a separate output that its binding can silence, while a button is also read by control name
 * through the world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/world.h"
#include "engine/register_types.h"
#include "engine/ui/touch_controls.h"

namespace engine {
namespace {

class TouchControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    register_engine_types();
    canvas = &world.create_object("PlayerCanvas");
    joystick = &world.create_object("Joystick", canvas).add_component<OnScreenJoystick>();
    jump = &world.create_object("JumpButton", canvas).add_component<OnScreenButton>();
    jump->control = "jump";
  }

  World world;
  GameObject* canvas = nullptr;
  OnScreenJoystick* joystick = nullptr;
  OnScreenButton* jump = nullptr;
};

struct StickCase {
  Vec2 given;
  Vec2 expected;
};

// Inputs longer than 1 are scaled back to length 1 with their direction kept: (3, 4) has length 5
// and becomes (0.6, 0.8). Shorter ones pass unchanged, and a NaN on one axis zeroes both.
TEST_F(TouchControlsTest, JoystickValueStaysInTheUnitCircle) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const StickCase cases[] = {
      {{0.f, 0.f}, {0.f, 0.f}},     {{0.f, 1.f}, {0.f, 1.f}},   {{-0.3f, 0.4f}, {-0.3f, 0.4f}},
      {{3.f, 4.f}, {0.6f, 0.8f}},   {{-2.f, 0.f}, {-1.f, 0.f}}, {{1.f, 1.f}, {0.70710678f, 0.70710678f}},
      {{nan, 0.5f}, {0.f, 0.f}},
  };
  for (const StickCase& c : cases) {
    joystick->set_value(c.given);
    EXPECT_NEAR(joystick->value().x, c.expected.x, 1e-6f) << c.given.x << ", " << c.given.y;
    EXPECT_NEAR(joystick->value().y, c.expected.y, 1e-6f) << c.given.x << ", " << c.given.y;
    EXPECT_EQ(joystick->output(), joystick->value());
  }
}

TEST_F(TouchControlsTest, JoystickWithItsBindingOffReadsZero) {
  joystick->set_value({0.5f, -0.5f});
  joystick->set_binding_enabled(false);
  EXPECT_EQ(joystick->output(), Vec2(0.f));
  EXPECT_EQ(joystick->value(), Vec2(0.5f, -0.5f));  // the stick itself still follows the finger
  joystick->set_binding_enabled(true);
  EXPECT_EQ(joystick->output(), Vec2(0.5f, -0.5f));
}

TEST_F(TouchControlsTest, HidingTheJoystickLetsGoOfIt) {
  joystick->set_value({0.f, 1.f});
  canvas->set_active(false);
  EXPECT_EQ(joystick->output(), Vec2(0.f));
  canvas->set_active(true);
  // Showing the canvas again does not bring the old push back; the stick rests at zero until a new
  // value is set.
  EXPECT_EQ(joystick->value(), Vec2(0.f));
  EXPECT_EQ(joystick->output(), Vec2(0.f));
}

struct ButtonCase {
  const char* name;
  bool held;
  bool binding;
  bool shown;
  bool pressed;
};

TEST_F(TouchControlsTest, OnScreenButtonReadsPressedOnlyWithItsBindingOnAndShown) {
  const ButtonCase cases[] = {
      {"held", true, true, true, true},
      {"not held", false, true, true, false},
      {"binding off", true, false, true, false},
      {"hidden while held", true, true, false, false},
  };
  for (const ButtonCase& c : cases) {
    // The cases share one button, so the canvas is shown first to undo an earlier case's hiding.
    // The hold is set while the button is visible and the canvas hidden afterwards, which makes
    // the last case a button hidden during a hold.
    canvas->set_active(true);
    jump->set_binding_enabled(c.binding);
    jump->set_pressed(c.held);
    canvas->set_active(c.shown);
    EXPECT_EQ(jump->pressed(), c.pressed) << c.name;
    EXPECT_EQ(control_pressed(world, "jump"), c.pressed) << c.name;
    EXPECT_FALSE(control_pressed(world, "fly")) << c.name;
  }
}

TEST_F(TouchControlsTest, ControlPressedLooksAtEveryButtonOfThatControl) {
  // This button sits outside the canvas, and the fixture's own jump button is never pressed here,
  // so the result depends on this one alone.
  OnScreenButton& other_jump = world.create_object("OtherJump").add_component<OnScreenButton>();
  other_jump.control = "jump";
  other_jump.set_pressed(true);
  EXPECT_TRUE(control_pressed(world, "jump"));
  other_jump.set_binding_enabled(false);
  EXPECT_FALSE(control_pressed(world, "jump"));
}

TEST_F(TouchControlsTest, BindingsCanBeSwitchedFromContent) {
  const TypeInfo* stick = TypeRegistry::get().find("OnScreenJoystick");
  ASSERT_NE(stick, nullptr);
  const OperationInfo* op = stick->operation("set_binding_enabled");
  ASSERT_NE(op, nullptr);
  EXPECT_EQ(op->arg, ArgKind::Bool);
  op->invoke(*joystick, BindingArg{false});
  EXPECT_FALSE(joystick->binding_enabled());
}

}  // namespace
}  // namespace engine
