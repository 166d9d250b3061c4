// The hero's character controller: walking where it is steered, relative to
// the orbit camera, over steps and slopes it can take and not through what
// it cannot; falling; flying; the player's jump, sprint and fly buttons.
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/control/character_controller.h"
#include "engine/control/orbit_camera.h"
#include "engine/ui/touch_controls.h"
#include "tests/engine/physics/physics_fixture.h"

namespace engine::physics_test {
namespace {

// Puts a hero 5 cm above the floor with nothing but a CharacterController added. Tests feed it
// input from code or from simulated controls, advance the world with steps(), and compare
// positions. With no camera in the world, stick x means world +x and stick y means world +z.
class PhysicsCharacter : public PhysicsFixture {
 protected:
  PhysicsCharacter() {
    make_floor();
    hero_object = &world.create_object("Robot");
    hero_object->set_position(Vec3(0.f, 0.05f, 0.f));
    hero = &hero_object->add_component<CharacterController>();
  }
  // A ramp rising along +x from x = 2 (on the floor) at `degrees`, six metres wide.
  void ramp(float degrees) {
    // The height reached over the ramp's run of 6 m, from x = 2 to x = 8: 20 degrees gives about
    // 2.18 m and 45 degrees gives 6 m.
    const float top = 6.f * std::tan(glm::radians(degrees));
    GameObject& o = world.create_object("Ramp");
    o.add_component<MeshCollider>().add_quad(Vec3(2.f, 0.f, -3.f), Vec3(2.f, 0.f, 3.f), Vec3(8.f, top, 3.f),
                                             Vec3(8.f, top, -3.f));
  }

  GameObject* hero_object = nullptr;
  CharacterController* hero = nullptr;
};

TEST_F(PhysicsCharacter, GetsItsCapsuleAndAKinematicBody) {
  // The fixture adds neither of these components, so the controller must have brought them itself.
  // ASSERT is used because the checks below dereference both.
  ASSERT_NE(hero_object->get_component<CapsuleCollider>(), nullptr);
  ASSERT_NE(hero_object->get_component<Rigidbody>(), nullptr);
  EXPECT_TRUE(hero_object->get_component<Rigidbody>()->is_kinematic);
  // The capsule's centre is 0.9 m above the object's origin, which puts the origin at the feet.
  // That is why other tests compare position().y directly with the height of the ground.
  EXPECT_NEAR(hero_object->get_component<CapsuleCollider>()->center.y, 0.9f, 1e-6f);
}

TEST_F(PhysicsCharacter, ReachesAPointItIsSteeredTowardAndStaysOnTheGround) {
  const Vec3 target{6.f, 0.f, 4.f};
  float lowest = 1e9f, highest = -1e9f;
  int taken = 0;
  for (; taken < 400; ++taken) {
    const Vec3 to = target - hero_object->position();
    const Vec2 flat{to.x, to.z};
    if (glm::length(flat) < 0.1f) break;
    // Further than 1 m away the stick is fully tilted. Nearer, the remaining offset is the input
    // itself, so at 0.5 m it is half tilted and the hero slows down instead of running past the
    // 0.1 m circle.
    hero->set_move_input(glm::length(flat) > 1.f ? glm::normalize(flat) : flat);
    steps(1);
    // The first 11 steps are left out because the hero starts 5 cm up, which is the very height
    // that highest must stay below.
    if (taken > 10) {  // settled on the floor
      lowest = std::min(lowest, hero_object->position().y);
      highest = std::max(highest, hero_object->position().y);
    }
  }
  // If the loop runs out without arriving, taken is 400 and this fails. That allows 8 seconds for
  // a distance of about 7.2 m.
  EXPECT_LT(taken, 400);
  EXPECT_LT(glm::distance(Vec3(hero_object->position().x, 0.f, hero_object->position().z), target), 0.1f);
  EXPECT_GE(lowest, 0.f);
  EXPECT_LT(highest, 0.05f);
  EXPECT_TRUE(hero->is_grounded());
  // It faces the way it went.
  EXPECT_GT(glm::dot(hero_object->forward(), glm::normalize(target)), 0.95f);
  // Left alone, it stays put.
  hero->set_move_input(Vec2(0.f));
  // Any speed left over after the input goes to zero would show as drift during the next second.
  const Vec3 stopped = hero_object->position();
  steps(50);
  EXPECT_LT(glm::distance(hero_object->position(), stopped), 1e-3f);
}

// One camera heading in degrees, one stick position, and the world direction they should give.
// Heading 0 looks along +z and 90 along +x, so at 90 a stick pushed right means -z.
struct HeadingCase {
  std::string name;
  float angle_h;
  Vec2 stick;
  Vec3 direction;  // where it should go in the world
};
void PrintTo(const HeadingCase& c, std::ostream* out) { *out << c.name; }

class PhysicsCharacterHeading : public PhysicsCharacter, public testing::WithParamInterface<HeadingCase> {};

TEST_P(PhysicsCharacterHeading, WalksRelativeToTheOrbitCamerasHeadingAndFacesItsWay) {
  const HeadingCase& c = GetParam();
  GameObject& cam = world.create_object("PlayerCamera");
  auto& orbit = cam.add_component<OrbitCamera>();
  orbit.angleH = c.angle_h;
  orbit.player = hero_object;
  hero->camera = &orbit;
  steps(10);  // land
  const Vec3 from = hero_object->position();
  hero->set_move_input(c.stick);
  steps(25);
  Vec3 moved = hero_object->position() - from;
  // Only travel over the ground is measured, so small changes in height do not tilt the direction
  // or lengthen the distance.
  moved.y = 0.f;
  // 25 steps are half a second: 1.75 m at 3.5 m/s. One step at that speed is 0.07 m, so a
  // tolerance of 0.02 m demands full pace from the first step.
  EXPECT_NEAR(glm::length(moved), hero->walk_speed_mps * 25 * kStep, 0.02f);
  EXPECT_GT(glm::dot(glm::normalize(moved), c.direction), 0.999f);
  EXPECT_GT(glm::dot(hero_object->forward(), c.direction), 0.999f);
  EXPECT_NEAR(hero_object->up().y, 1.f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsCharacterHeading,
    testing::Values(HeadingCase{"ForwardAtZero", 0.f, {0.f, 1.f}, {0.f, 0.f, 1.f}},
                    HeadingCase{"RightAtZero", 0.f, {1.f, 0.f}, {1.f, 0.f, 0.f}},
                    HeadingCase{"ForwardAtNinety", 90.f, {0.f, 1.f}, {1.f, 0.f, 0.f}},
                    HeadingCase{"RightAtNinety", 90.f, {1.f, 0.f}, {0.f, 0.f, -1.f}},
                    HeadingCase{"BackAtOneEighty", 180.f, {0.f, -1.f}, {0.f, 0.f, 1.f}},
                    HeadingCase{"RightAtMinusNinety", -90.f, {1.f, 0.f}, {0.f, 0.f, 1.f}}),
    [](const testing::TestParamInfo<HeadingCase>& info) { return info.param.name; });

TEST_F(PhysicsCharacter, WithNoCameraSetUsesTheOrbitCameraFollowingIt) {
  // A decoy, made first and facing the other way. If the hero took the first orbit camera it
  // found, it would walk toward -z; the one that follows it, at 90 degrees, sends it toward +x.
  auto& elsewhere = world.create_object("OtherCamera").add_component<OrbitCamera>();
  elsewhere.angleH = 180.f;
  elsewhere.player = &world.create_object("SomeoneElse");
  auto& orbit = world.create_object("PlayerCamera").add_component<OrbitCamera>();
  orbit.angleH = 90.f;
  orbit.player = hero_object;
  steps(10);
  const Vec3 from = hero_object->position();
  hero->set_move_input(Vec2(0.f, 1.f));
  steps(20);
  const Vec3 moved = hero_object->position() - from;
  EXPECT_GT(moved.x, 1.f);
  EXPECT_NEAR(moved.z, 0.f, 1e-3f);
}

// Declared ahead because GroundCase takes the fixture by reference while the fixture's base needs
// the complete GroundCase.
class PhysicsCharacterGround;
struct GroundCase {
  std::string name;
  std::function<void(PhysicsCharacterGround&)> build;
  bool gets_past;  // walking along +x for two seconds takes it beyond x = 4
  std::function<float(float x)> ground;  // the height of the ground it ends on, at x
};
void PrintTo(const GroundCase& c, std::ostream* out) { *out << c.name; }

// The using declarations open these two protected helpers to the build lambdas, which are not
// members.
class PhysicsCharacterGround : public PhysicsCharacter, public testing::WithParamInterface<GroundCase> {
 public:
  using PhysicsCharacter::make_box;
  using PhysicsCharacter::ramp;
};

TEST_P(PhysicsCharacterGround, TakesStepsAndSlopesItCanAndStopsAtTheRest) {
  const GroundCase& c = GetParam();
  c.build(*this);
  hero->set_move_input(Vec2(1.f, 0.f));
  steps(100);
  const Vec3 p = hero_object->position();
  if (c.gets_past) {
    // 100 steps are two seconds: 7 m at 3.5 m/s. Both the steps and the ramps run from x = 2 to x
    // = 8, so the hero is still on the obstacle when its height is compared.
    EXPECT_NEAR(p.x, hero->walk_speed_mps * 2.f, 0.05f);  // at full pace all the way
    // Feet on the ground: a rounded foot on a slope stands a little proud of it.
    EXPECT_GE(p.y, c.ground(p.x) - 0.01f);
    EXPECT_LE(p.y, c.ground(p.x) + 0.2f);
  } else {
    // Both kinds of obstacle begin at x = 2, so a blocked hero has to stay short of that and down
    // on the floor.
    EXPECT_LT(p.x, 2.f);
    EXPECT_LT(p.y, 0.05f);
  }
  EXPECT_TRUE(hero->is_grounded());
  // Walking straight along +x must not turn into sliding sideways along the obstacle.
  EXPECT_LT(std::abs(p.z), 0.05f);
}

GroundCase step_case(const char* name, float height, bool gets_past) {
  // Height is captured by value because the lambdas run long after this function has returned.
  return {name,
          [height](PhysicsCharacterGround& t) {
            // Centring the box at half its height stands it on the floor: a 0.3 m step fills y
            // from 0 to 0.3, with its face at x = 2.
            t.make_box("Step", Vec3(5.f, 0.5f * height, 0.f), Vec3(6.f, height, 6.f));
          },
          gets_past, [height](float) { return height; }};
}
GroundCase ramp_case(const char* name, float degrees, bool gets_past) {
  // The ground follows the ramp's own line: at x = 7 on 20 degrees it is 5 times 0.364, about 1.82
  // m.
  return {name, [degrees](PhysicsCharacterGround& t) { t.ramp(degrees); }, gets_past,
          [degrees](float x) { return (x - 2.f) * std::tan(glm::radians(degrees)); }};
}

// Step height 0.35 m, slope limit 50 degrees.
INSTANTIATE_TEST_SUITE_P(Physics, PhysicsCharacterGround,
                         testing::Values(step_case("LowStep", 0.2f, true), step_case("StepNearTheLimit", 0.3f, true),
                                         step_case("StepTooHigh", 0.5f, false),
                                         step_case("WallTallerThanAStep", 1.f, false),
                                         ramp_case("GentleRamp", 20.f, true), ramp_case("SteepishRamp", 45.f, true),
                                         ramp_case("RampJustTooSteep", 55.f, false),
                                         ramp_case("SteepRamp", 70.f, false)),
                         [](const testing::TestParamInfo<GroundCase>& info) { return info.param.name; });

TEST_F(PhysicsCharacter, WalksOffALedgeAndFallsToTheFloor) {
  make_box("Platform", Vec3(0.f, 1.f, 0.f), Vec3(3.f, 2.f, 3.f));
  // The platform's top is at y = 2, so this sets the hero down 5 cm above it, as the fixture does
  // above the floor.
  hero_object->set_position(Vec3(0.f, 2.05f, 0.f));
  steps(10);
  EXPECT_TRUE(hero->is_grounded());
  EXPECT_NEAR(hero_object->position().y, 2.f, 0.05f);
  hero->set_move_input(Vec2(1.f, 0.f));
  steps(30);  // 2.1 m: off the edge at 1.5 m
  hero->set_move_input(Vec2(0.f));
  // These 1.2 s leave room to spare: under ordinary gravity a fall of 2 m takes about 0.64 s.
  steps(60);
  EXPECT_GT(hero_object->position().x, 1.5f);
  EXPECT_NEAR(hero_object->position().y, 0.f, 0.05f);
  EXPECT_TRUE(hero->is_grounded());
}

TEST_F(PhysicsCharacter, FallsUnderGravityWhenPlacedInTheAir) {
  hero_object->set_position(Vec3(0.f, 5.f, 0.f));
  // A tenth of a second is enough to begin falling but far too short to cover 5 m, so the hero
  // must still be in the air. The next 100 steps give it two seconds to land.
  steps(5);
  EXPECT_FALSE(hero->is_grounded());
  EXPECT_LT(hero_object->position().y, 5.f);
  steps(100);
  EXPECT_NEAR(hero_object->position().y, 0.f, 0.05f);
  EXPECT_TRUE(hero->is_grounded());
}

// The hold function receives both the world and the controller, so a case can work a control or
// call the code directly.
struct ClimbCase {
  std::string name;
  std::function<void(World&, CharacterController&)> hold;
  float direction;  // +1 up, -1 down
};
void PrintTo(const ClimbCase& c, std::ostream* out) { *out << c.name; }

class PhysicsCharacterFlying : public PhysicsCharacter, public testing::WithParamInterface<ClimbCase> {};

void press_button(World& world, const char* control) {
  GameObject& o = world.create_object(std::string("Button ") + control);
  auto& button = o.add_component<OnScreenButton>();
  button.control = control;
  button.set_pressed(true);
}

TEST_P(PhysicsCharacterFlying, FliesWithoutGravityAndClimbsFromTheFlyingControls) {
  const ClimbCase& c = GetParam();
  hero_object->set_position(Vec3(0.f, 10.f, 0.f));
  // Flying is switched on before the first step, so the hero has no falling speed to lose and must
  // keep its height to within 0.1 mm.
  hero->toggle_flying();
  EXPECT_TRUE(hero->is_flying());
  steps(50);
  EXPECT_NEAR(hero_object->position().y, 10.f, 1e-4f);  // hovers
  EXPECT_FALSE(hero->is_grounded());
  c.hold(world, *hero);
  steps(25);  // half a second
  // Half a second of climbing covers half of fly_climb_mps: at 5 m/s the hero goes from 10 m to
  // 12.5 m, or down to 7.5 m.
  EXPECT_NEAR(hero_object->position().y, 10.f + c.direction * hero->fly_climb_mps * 0.5f, 0.02f);
  // The climb control is still held here, so ending on the floor also shows that it does not keep
  // the hero up once flying is off.
  hero->toggle_flying();
  EXPECT_FALSE(hero->is_flying());
  steps(150);
  EXPECT_NEAR(hero_object->position().y, 0.f, 0.05f);  // fell back down
}

// Space and left shift have two uses: up and down in flight here, jump and sprint on the ground in
// the button tests further down.
INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsCharacterFlying,
    testing::Values(ClimbCase{"UpButton", [](World& w, CharacterController&) { press_button(w, "up"); }, 1.f},
                    ClimbCase{"DownButton", [](World& w, CharacterController&) { press_button(w, "down"); }, -1.f},
                    ClimbCase{"SpaceKey", [](World& w, CharacterController&) { w.input().set_key("space", true); },
                              1.f},
                    ClimbCase{"ShiftKey",
                              [](World& w, CharacterController&) { w.input().set_key("left shift", true); }, -1.f},
                    ClimbCase{"ByCode", [](World&, CharacterController& h) { h.set_climb_input(1.f); }, 1.f}),
    [](const testing::TestParamInfo<ClimbCase>& info) { return info.param.name; });

TEST_F(PhysicsCharacter, FliesOverAWallItCannotWalkThrough) {
  make_box("Wall", Vec3(3.f, 1.f, 0.f), Vec3(1.f, 2.f, 6.f));
  hero->set_flying(true);
  hero->set_move_input(Vec2(1.f, 0.f));
  steps(25);
  // The wall's near face is at x = 2.5. Taking off another 0.3 keeps the hero's body out of the
  // wall and not only its centre, which makes the limit 2.2.
  EXPECT_LT(hero_object->position().x, 3.f - 0.5f - 0.3f);  // stopped by the wall
  hero->set_climb_input(1.f);
  // The forward input is never released, so the hero rises while pressed against the wall and goes
  // on over it once clear of its top at y = 2.
  steps(40);  // 4 m up
  hero->set_climb_input(0.f);
  steps(40);
  // The far face is at x = 3.5, so being beyond 4 means that the hero has crossed and is not
  // standing on top.
  EXPECT_GT(hero_object->position().x, 4.f);
}

struct StickCase {
  std::string name;
  std::function<void(World&)> hold;
  Vec3 direction;
};
void PrintTo(const StickCase& c, std::ostream* out) { *out << c.name; }

class PhysicsCharacterStick : public PhysicsCharacter, public testing::WithParamInterface<StickCase> {};

TEST_P(PhysicsCharacterStick, WalksFromThePlayersControls) {
  const StickCase& c = GetParam();
  steps(5);
  const Vec3 from = hero_object->position();
  c.hold(world);
  steps(20);
  Vec3 moved = hero_object->position() - from;
  moved.y = 0.f;
  // An ASSERT, because normalising a zero vector on the next line would give NaN and hide the real
  // failure, a hero that never moved.
  ASSERT_GT(glm::length(moved), 1.f);
  EXPECT_GT(glm::dot(glm::normalize(moved), c.direction), 0.999f);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsCharacterStick,
    testing::Values(StickCase{"Joystick",
                              [](World& w) {
                                w.create_object("Stick").add_component<OnScreenJoystick>().set_value({0.f, 1.f});
                              },
                              {0.f, 0.f, 1.f}},
                    StickCase{"KeyD", [](World& w) { w.input().set_key("d", true); }, {1.f, 0.f, 0.f}},
                    StickCase{"ArrowLeft", [](World& w) { w.input().set_key("left", true); }, {-1.f, 0.f, 0.f}},
                    StickCase{"KeyS", [](World& w) { w.input().set_key("s", true); }, {0.f, 0.f, -1.f}},
                    StickCase{"AxisVertical", [](World& w) { w.input().set_axis("Vertical", 1.f); },
                              {0.f, 0.f, 1.f}},
                    // A hidden joystick reads zero: the keys still steer.
                    StickCase{"KeysOverAHiddenJoystick",
                              [](World& w) {
                                // The stick is pushed forward before its object is hidden. Were
                                // its value still used, the hero would go forward or diagonally
                                // and miss the check against +x.
                                GameObject& o = w.create_object("Stick");
                                o.add_component<OnScreenJoystick>().set_value({0.f, 1.f});
                                o.set_active(false);
                                w.input().set_key("d", true);
                              },
                              {1.f, 0.f, 0.f}}),
    [](const testing::TestParamInfo<StickCase>& info) { return info.param.name; });

TEST_F(PhysicsCharacter, CodeInputTakesPrecedenceOverThePlayerUntilCleared) {
  // The key stays down through the whole test. While code input is in force x must not change, and
  // once it is cleared the same key takes over without a new press.
  world.input().set_key("d", true);
  hero->set_move_input(Vec2(0.f, 1.f));
  steps(20);
  EXPECT_GT(hero_object->position().z, 1.f);
  EXPECT_NEAR(hero_object->position().x, 0.f, 1e-3f);
  hero->clear_move_input();
  steps(20);
  EXPECT_GT(hero_object->position().x, 1.f);
}

TEST_F(PhysicsCharacter, WalkingIntoATriggerEntersIt) {
  // The zone spans x from 2.5 to 3.5.
  GameObject& zone = make_box("WorkingPoint", Vec3(3.f, 0.5f, 0.f), Vec3(1.f), true);
  probe(zone);
  hero->set_move_input(Vec2(1.f, 0.f));
  steps(60);
  // Only the first event is compared: in 1.2 s at 3.5 m/s the hero covers 4.2 m and has already
  // walked out of the far side.
  EXPECT_EQ(take().front(), "WorkingPoint:enter Robot");
}

TEST_F(PhysicsCharacter, RunsFasterThanItWalks) {
  steps(5);
  hero->run = true;
  hero->set_move_input(Vec2(0.f, 1.f));
  steps(50);
  // Fifty steps are one second and the hero starts at z = 0, so its z in metres equals its speed
  // in m/s.
  EXPECT_NEAR(hero_object->position().z, hero->run_speed_mps, 0.05f);
}

TEST_F(PhysicsCharacter, ItsWalkingFlagIsOnWhileItGoesOverTheGround) {
  // The smallest controller that has the flag: one parameter and one idle state. ASSERT ends the
  // test if it is not accepted, since the checks below read that parameter.
  ASSERT_TRUE(systems.animation()
                  .library()
                  .add_controller("Walker", "parameters: {Walking: false}\nlayers: [{name: Base, states: [{name: Idle}]}]")
                  .empty());
  auto& animator = hero_object->add_component<Animator>();
  animator.controller = "Walker";
  // Names the animator parameter that the character controller is to set; it must match the
  // spelling in the controller text above.
  hero->walking_flag = "Walking";
  steps(5);
  EXPECT_FALSE(animator.get_bool("Walking")) << "standing";
  hero->set_move_input(Vec2(0.f, 1.f));
  steps(10);
  EXPECT_TRUE(animator.get_bool("Walking")) << "walking";
  // The move input is still held, so the flag has to go off because of the flying and not for want
  // of movement.
  hero->set_flying(true);
  steps(10);
  EXPECT_FALSE(animator.get_bool("Walking")) << "flying";
  hero->set_flying(false);
  hero->set_move_input(Vec2(0.f));
  steps(30);
  EXPECT_FALSE(animator.get_bool("Walking")) << "stopped on the ground again";
}

// The player's buttons: a press jumps once however long it is held, sprint
// runs while held, and each press of fly switches flying.
struct ButtonCase {
  std::string name;
  std::string control;  // an on-screen button's control, or "" for the key
  std::string key;
};
void PrintTo(const ButtonCase& c, std::ostream* out) { *out << c.name; }

// Lets one test body work either a key or an on-screen button. The derived suites decide what the
// control does, and call hold() to press and release it.
class PhysicsCharacterButtons : public PhysicsCharacter, public testing::WithParamInterface<ButtonCase> {
 protected:
  void hold(bool held) {
    const ButtonCase& c = GetParam();
    if (c.control.empty()) {
      world.input().set_key(c.key, held);
      return;
    }
    // The button is made on first use and kept, so a later release or second press acts on the
    // same object.
    if (!button) {
      button = &world.create_object("Button").add_component<OnScreenButton>();
      button->control = c.control;
    }
    button->set_pressed(held);
  }
  OnScreenButton* button = nullptr;
};

// An empty class of its own, because an instantiation applies to every TEST_P in a suite. Jump,
// fly and sprint have different controls and so need separate suites.
class PhysicsCharacterJump : public PhysicsCharacterButtons {};

TEST_P(PhysicsCharacterJump, JumpsOncePerPressAndLands) {
  steps(10);
  ASSERT_TRUE(hero->is_grounded());
  hold(true);
  float highest = 0.f;
  // Stepping one at a time catches the top of the jump. A 5 m/s jump lasts about one second, so
  // three seconds leave time for more jumps if holding the button repeated them.
  for (int i = 0; i < 150; ++i) {  // 3 s with the button held down
    steps(1);
    highest = std::max(highest, hero_object->position().y);
  }
  EXPECT_GT(highest, 0.9f);  // 5 m/s up: about 1.27 m
  EXPECT_LT(highest, 1.6f);
  EXPECT_TRUE(hero->is_grounded());
  EXPECT_LT(hero_object->position().y, 0.05f) << "held, it does not jump again";
  hold(false);
  // The controller has to see the control released for at least one step; without it the two
  // presses would run together as one long hold.
  steps(1);
  hold(true);
  // After 0.2 s a 5 m/s jump has risen about 0.8 m, well above the 0.3 m asked for.
  steps(10);
  EXPECT_GT(hero_object->position().y, 0.3f) << "a new press jumps again";
}

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsCharacterJump,
                         testing::Values(ButtonCase{"Space", "", "space"}, ButtonCase{"OnScreen", "jump", ""}),
                         [](const testing::TestParamInfo<ButtonCase>& info) { return info.param.name; });

class PhysicsCharacterFlyToggle : public PhysicsCharacterButtons {};

TEST_P(PhysicsCharacterFlyToggle, EachPressSwitchesFlying) {
  steps(5);
  hold(true);
  // An even number of steps on purpose of the check: if holding switched flying on every step, 20
  // switches would leave it off and the next line would fail. The two held steps of the second
  // press work the same way.
  steps(20);
  EXPECT_TRUE(hero->is_flying());
  hold(false);
  steps(2);
  EXPECT_TRUE(hero->is_flying());
  hold(true);
  steps(2);
  EXPECT_FALSE(hero->is_flying());
}

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsCharacterFlyToggle,
                         testing::Values(ButtonCase{"KeyF", "", "f"}, ButtonCase{"OnScreen", "fly", ""}),
                         [](const testing::TestParamInfo<ButtonCase>& info) { return info.param.name; });

class PhysicsCharacterSprint : public PhysicsCharacterButtons {};

TEST_P(PhysicsCharacterSprint, RunsWhileHeld) {
  steps(5);
  // Sprint changes the pace but gives no direction, so W is held with it to make the hero move.
  world.input().set_key("w", true);
  hold(true);
  const float from = hero_object->position().z;
  steps(50);
  EXPECT_NEAR(hero_object->position().z - from, hero->run_speed_mps, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsCharacterSprint,
                         testing::Values(ButtonCase{"LeftShift", "", "left shift"},
                                         ButtonCase{"OnScreen", "sprint", ""}),
                         [](const testing::TestParamInfo<ButtonCase>& info) { return info.param.name; });

// A plain World with no physics fixture: no floor, no gravity and nothing to collide with. The
// controller must still move the hero by its input and leave its height alone.
TEST(PhysicsCharacterAlone, WithoutASimulationMovesFreelyAndDoesNotFall) {
  // Called by hand here, before the world is made, because this test has no fixture to set things
  // up.
  register_engine_types();
  World world;
  GameObject& o = world.create_object("Robot");
  o.set_position(Vec3(0.f, 3.f, 0.f));
  auto& hero = o.add_component<CharacterController>();
  hero.set_move_input(Vec2(0.f, 1.f));
  // Fifty steps of 0.02 s make one second, so the distance covered equals walk_speed_mps.
  for (int i = 0; i < 50; ++i) world.step_frame(0.02f);
  EXPECT_NEAR(o.position().z, hero.walk_speed_mps, 1e-3f);
  EXPECT_FLOAT_EQ(o.position().y, 3.f);
}

}  // namespace
}  // namespace engine::physics_test
