#pragma once
// CarController: a four-wheeled car on its object's Rigidbody (the chassis),
// simulated by the physics as a raycast vehicle: each wheel is a ray down
// from its suspension's top, with a spring, a damper and tyre friction.
//
// Wheels, in the chassis' own frame (+z forward, +x right, y up): the front
// axle at axle_offset + wheelbase / 2, the rear one at axle_offset -
// wheelbase / 2, the wheels of an axle track / 2 either side, the suspension
// tops wheel_height above the object's origin. All four drive; the front two
// steer. Forces scale with the chassis' mass, so the same tuning suits any
// Rigidbody mass.
//
// Every physics step it turns the driving controls into a command:
//   - set_drive_input(throttle, steer) from code (a bot) takes precedence
//     until clear_drive_input();
//   - otherwise the player's controls, when this is the registered player
//     vehicle (or none is registered): on-screen buttons "accelerate",
//     "brake", "left", "right", "handbrake"; keys w / up, s / down, a / left,
//     d / right, space (handbrake); the axes "Vertical" and "Horizontal".
// Forward throttle while rolling backwards brakes first, and the same for
// reverse while rolling forwards; reverse is capped at max_reverse_kmh.
// With no throttle the car coasts down slowly.
//
// With `control` off, or the component disabled, the car ignores every input
// and holds its brakes. While the chassis is kinematic (the game has parked
// it) the wheels do nothing at all.
#include <vector>

#include "engine/core/reflection.h"

namespace engine {

class OnScreenButton;
class Rigidbody;

// What the simulation asks of the wheels for one step.
struct DriveCommand {
  float engine = 0.f;  // -1..1 of full pull; negative reverses
  float brake = 0.f;   // 0..1 of full braking
  float steer = 0.f;   // -1..1 of full lock; positive turns right (toward +x)
};

// What the wheels report after a step.
struct VehicleReport {
  bool simulated = false;  // false while the chassis is kinematic, missing or not live
  int wheels_on_ground = 0;
};

class CarController : public Component {
 public:
  // The vehicle the player controls; empty while none is registered.
  static Ref<CarController> controllable;

  // --- wheels -------------------------------------------------------------
  float wheel_radius = 0.4f;           // m, > 0
  float track = 1.6f;                  // m, between the left and right wheel centres, > 0
  float wheelbase = 2.6f;              // m, between the front and rear axles, > 0
  float wheel_height = 0.45f;          // m, suspension tops above the object's origin
  float axle_offset = 0.f;             // m, the axles' midpoint along +z from the origin
  float suspension_rest = 0.35f;       // m, spring length with no load, > 0
  float suspension_stiffness = 30.f;   // N/m per kg of chassis, > 0
  float suspension_damping = 3.f;      // damping while extending, >= 0
  float suspension_compression = 4.f;  // damping while compressing, >= 0
  float wheel_friction = 2.5f;         // tyre grip, > 0
  float roll_influence = 0.1f;         // 0..1: how far side forces roll the chassis

  // --- driving ------------------------------------------------------------
  float acceleration_mps2 = 7.f;   // full throttle on flat ground, > 0
  float brake_mps2 = 14.f;         // full brake, > 0
  float coast_mps2 = 0.6f;         // slowing with no throttle, >= 0
  float max_speed_kmh = 110.f;     // the engine stops pulling above it
  float max_reverse_kmh = 25.f;
  float max_steer_deg = 32.f;      // front wheels at full lock
  float steer_rate = 3.f;          // full-lock swings per second; steering eases toward the input

  // --- flags ----------------------------------------------------------------
  bool control = true;          // off: ignores every input and brakes
  bool reverse_camera = false;  // the follow camera looks back at the car from ahead
  bool player_vehicle = false;  // registers itself as the player's vehicle each time it becomes live

  // Steering by code, like the player's controls: throttle -1..1 (negative
  // brakes, then reverses), steer -1..1 (positive right). Kept until cleared.
  void set_drive_input(float throttle, float steer);
  void clear_drive_input() { has_code_input_ = false; }
  bool has_drive_input() const { return has_code_input_; }

  // Makes this the vehicle the player controls (CarController::controllable).
  void register_as_player_vehicle() { controllable = this; }
  bool is_player_vehicle() const { return controllable.get() == this; }
  void set_control(bool on) { control = on; }
  void set_reverse_camera(bool on) { reverse_camera = on; }

  // The command for the next step (full brake while not live).
  const DriveCommand& command() const { return command_; }
  // The chassis' speed along its forward, m/s, from its Rigidbody; negative backwards.
  float forward_speed_mps() const;
  const VehicleReport& report() const { return report_; }
  // Written by the simulation after each step.
  void set_vehicle_report(const VehicleReport& report) { report_ = report; }

  void on_enable() override;
  void on_disable() override;
  void fixed_update() override;

  static void reflect(TypeBuilder<CarController>& t);

 private:
  // The player's throttle and steering, and whether the handbrake is held.
  void read_player(float& throttle, float& steer, bool& handbrake) const;
  const std::vector<Ref<OnScreenButton>>& shown_buttons() const;

  DriveCommand command_{0.f, 1.f, 0.f};
  VehicleReport report_;
  bool has_code_input_ = false;
  float code_throttle_ = 0.f;
  float code_steer_ = 0.f;
  float steer_ = 0.f;  // eased steering, -1..1
  mutable std::vector<Ref<OnScreenButton>> shown_buttons_;  // live when gathered
  mutable uint64_t buttons_version_ = ~0ull;               // the world's structure version then
};

}  // namespace engine
