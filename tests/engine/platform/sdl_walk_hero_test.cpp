// The keyboard and the on-screen joystick walk the hero, along the path
// their events take in a window: SDL's events read by Window::poll_events,
// through the InputPump (keys and axes, the joystick under the finger), to
// the CharacterController, which walks relative to the orbit camera.
#include "engine/control/character_controller.h"
#include "engine/control/orbit_camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/touch_controls.h"
#include "tests/engine/physics/physics_fixture.h"
#include "tests/engine/platform/sdl_events.h"

namespace engine::sdl_test {
namespace {

// A hero on a floor; its orbit camera looks along +x (angleH 90), so the
// camera's forward is world +x and its right world -z. An on-screen
// joystick at 600..800 x 100..300.
class SdlHero : public physics_test::PhysicsFixture, public SdlEvents {
 protected:
  static void SetUpTestSuite() { start_queue(); }
  static void TearDownTestSuite() { stop_queue(); }

  SdlHero() {
    make_floor();
    hero_object = &world.create_object("Robot");
    hero_object->set_position(Vec3(0.f, 0.05f, 0.f));
    hero = &hero_object->add_component<CharacterController>();
    auto& orbit = world.create_object("PlayerCamera").add_component<OrbitCamera>();
    orbit.angleH = 90.f;
    orbit.player = hero_object;
    GameObject& canvas = world.create_object("Canvas");
    canvas.add_component<Canvas>();
    GameObject& stick = world.create_object("Stick", &canvas);
    auto& rect = stick.add_component<UiRect>();
    rect.anchor_min = rect.anchor_max = Vec2(0.f);
    rect.offset_min = Vec2(600.f, 100.f);
    rect.offset_max = Vec2(800.f, 300.f);
    stick.add_component<OnScreenJoystick>();
  }

  // Frames of one physics step each, the window's (empty) queue read before
  // each; how far the hero went over the ground.
  Vec3 walk(int frames) {
    const Vec3 from = hero_object->position();
    for (int i = 0; i < frames; ++i) {
      deliver(world, {});
      steps(1);
    }
    Vec3 moved = hero_object->position() - from;
    moved.y = 0.f;
    return moved;
  }

  GameObject* hero_object = nullptr;
  CharacterController* hero = nullptr;
};

struct Case {
  const char* name;
  std::vector<SDL_Event> hold;  // delivered, then held while it walks
  std::vector<SDL_Event> let_go;
  Vec3 direction;               // where it should go in the world
};

TEST_F(SdlHero, KeysAndTheOnScreenJoystickWalkItRelativeToTheCamera) {
  const float travel = 0.3f * 200.f;  // the knob's full travel on a 200 x 200 joystick
  const Case cases[] = {
      {"W", {key(SDL_KEYDOWN, SDLK_w)}, {key(SDL_KEYUP, SDLK_w)}, {1.f, 0.f, 0.f}},
      {"the up arrow", {key(SDL_KEYDOWN, SDLK_UP)}, {key(SDL_KEYUP, SDLK_UP)}, {1.f, 0.f, 0.f}},
      {"D", {key(SDL_KEYDOWN, SDLK_d)}, {key(SDL_KEYUP, SDLK_d)}, {0.f, 0.f, -1.f}},
      {"the left arrow", {key(SDL_KEYDOWN, SDLK_LEFT)}, {key(SDL_KEYUP, SDLK_LEFT)}, {0.f, 0.f, 1.f}},
      {"S", {key(SDL_KEYDOWN, SDLK_s)}, {key(SDL_KEYUP, SDLK_s)}, {-1.f, 0.f, 0.f}},
      {"the joystick pushed up",
       {touch(SDL_FINGERDOWN, 8, 700, 200), touch(SDL_FINGERMOTION, 8, 700, 200 + travel)},
       {touch(SDL_FINGERUP, 8, 700, 200 + travel)},
       {1.f, 0.f, 0.f}},
      {"the joystick pushed right",
       {touch(SDL_FINGERDOWN, 9, 700, 200), touch(SDL_FINGERMOTION, 9, 700 + travel, 200)},
       {touch(SDL_FINGERUP, 9, 700 + travel, 200)},
       {0.f, 0.f, -1.f}},
  };
  walk(10);  // land
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    deliver(world, c.hold);
    const Vec3 moved = walk(25);
    ASSERT_GT(glm::length(moved), 0.5f * hero->walk_speed_mps * 25 * kStep);
    EXPECT_GT(glm::dot(glm::normalize(moved), c.direction), 0.999f);
    deliver(world, c.let_go);
    EXPECT_LT(glm::length(walk(5)), 1e-3f) << "let go, it stops";
  }
}

}  // namespace
}  // namespace engine::sdl_test
