#pragma once
// CharacterController: the hero on foot (and flying). Its body is a
// kinematic capsule: the object's solid CapsuleCollider (upright) on the
// object's Rigidbody, both added when missing. Every physics step it sweeps
// the capsule through the world and moves its object itself, so it is never
// pushed around, it pushes dynamic bodies, and it meets trigger volumes.
//
// Walking: the stick (the live on-screen joystick, w a s d / arrow keys or
// the axes "Horizontal" and "Vertical"; or set_move_input() from code, which
// takes precedence until cleared) moves it relative to the orbit camera's
// heading (`camera`'s angleH, or that of the live orbit camera whose player
// is this object; world axes without one) at walk_speed_mps, or
// run_speed_mps with `run` set, turning the object to face where it goes.
// It slides along walls, climbs steps up to step_height, walks slopes up to
// slope_limit_deg, stays on the ground going down steps and slopes, and falls
// under gravity when there is no ground.
//
// Flying: no gravity; the stick moves it at fly_speed_mps and up / down come
// from space / left shift or the on-screen buttons "up" / "down" or "jump" /
// "sprint" (or set_climb_input() from code).
//
// With `walking_flag` set, that flag of the object's Animator is on while
// it goes over the ground faster than kWalkingMps (its clips walk it).
//
// The player's buttons on foot: space or the on-screen "jump" jumps from the
// ground at jump_speed_mps; left shift or "sprint" held runs; f or a press of
// the on-screen "fly" switches flying on and off. Code input leaves them alone.
//
// Without a physics simulation in the world it moves freely and does not fall.
#include <string>

#include "engine/control/control_input.h"
#include "engine/core/reflection.h"
#include "engine/ui/touch_controls.h"

namespace engine {

class BulletBackend;
class CapsuleCollider;
class OnScreenJoystick;
class OrbitCamera;
class Rigidbody;
struct CapsuleQuery;

class CharacterController : public Component {
 public:
  Ref<OrbitCamera> camera;          // moves relative to its angleH; empty: the one following this object
  Ref<OnScreenJoystick> joystick;   // empty: the first live one
  float walk_speed_mps = 3.5f;      // >= 0
  float run_speed_mps = 7.f;        // >= 0
  bool run = false;                 // moves at run_speed_mps
  float fly_speed_mps = 10.f;       // >= 0
  float fly_climb_mps = 5.f;        // up and down while flying, >= 0
  float jump_speed_mps = 5.f;       // upward speed of a jump, >= 0; 0: no jumping
  float turn_speed_dps = 720.f;     // turning to face the motion; 0 turns at once
  float step_height = 0.35f;        // metres it steps up (and keeps to the ground going down), >= 0
  float slope_limit_deg = 50.f;     // steepest ground it stands on, 0..90
  bool flying = false;
  std::string walking_flag;         // an Animator flag on while it walks or runs; empty: none
  static constexpr float kWalkingMps = 0.5f;

  // Steering by code, like the joystick: x right, y forward (relative to the
  // camera), inside the unit circle. Kept until cleared.
  void set_move_input(const Vec2& move);
  // Up (+1) or down (-1) while flying, by code; kept until clear_move_input().
  void set_climb_input(float climb);
  void clear_move_input();
  bool has_move_input() const { return has_code_input_; }
  // The heading the stick is read relative to, degrees about y (0 along +z,
  // 90 along +x): the orbit camera's angleH, or 0 (world axes) without one.
  float stick_heading_deg();

  void set_flying(bool on);
  void toggle_flying() { set_flying(!flying); }
  bool is_flying() const { return flying; }
  void set_run(bool on) { run = on; }

  // Standing on walkable ground after the last step.
  bool is_grounded() const { return grounded_; }
  // How it moved in the last step, m/s.
  const Vec3& velocity() const { return velocity_; }

  void on_wake() override;
  void on_enable() override;
  void fixed_update() override;

  static void reflect(TypeBuilder<CharacterController>& t);

 private:
  const OrbitCamera* view_camera();
  Vec2 wanted_move();
  float wanted_climb();
  // Reads the player's jump, sprint and fly buttons for this step.
  void read_player_buttons();
  // Returns the capsule's new centre for a move of `horizontal` and `vertical` metres.
  Vec3 move_capsule(BulletBackend& physics, const CapsuleQuery& capsule, const Vec3& horizontal, float vertical);
  // Collide and slide from `center` along `delta`; `level` keeps the slide horizontal.
  Vec3 slide(BulletBackend& physics, const CapsuleQuery& capsule, Vec3 center, Vec3 delta, bool level);
  void face(const Vec3& direction, float dt);

  bool has_code_input_ = false;
  Vec2 code_move_{0.f};
  float code_climb_ = 0.f;
  float vertical_speed_ = 0.f;  // m/s, negative falling
  bool jump_wanted_ = false;     // a jump was pressed this step
  bool sprinting_ = false;       // the player holds sprint
  bool jump_was_held_ = false;   // the buttons as they were last step: presses, not holds, act
  bool fly_was_held_ = false;
  bool grounded_ = false;
  Vec3 velocity_{0.f};
  JoystickCache found_joystick_;
  OnScreenButtonCache buttons_;
  Ref<OrbitCamera> found_camera_;
};

}  // namespace engine
