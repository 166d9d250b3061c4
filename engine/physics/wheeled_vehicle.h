#pragma once
// WheeledVehicle: a four-wheeled car on its object's Rigidbody (the chassis),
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
// Every physics step the simulation applies command() to the wheels (full
// brake while the component is not live) and writes report() back. What
// turns a driver's controls into that command is the subclass's business
// (CarController, engine/control/car_controller.h); the physics needs only
// this part, so it knows nothing of who drives. While the chassis is
// kinematic (the game has parked it) the wheels do nothing at all.
//
// A car that has stood still on its four wheels for kCarRestAfterS with no
// engine force comes to rest: its wheels idle and its chassis sleeps until it
// is driven, pushed, moved by the game, touched by something moving, or the
// ground under it changes. A parked car then costs the step nothing.
#include "engine/core/reflection.h"

namespace engine {

inline constexpr float kCarRestAfterS = 1.f;  // seconds standing still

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

class WheeledVehicle : public Component {
 public:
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

  // The command for the next step.
  const DriveCommand& command() const { return command_; }
  // The chassis' speed along its forward, m/s, from its Rigidbody; negative backwards.
  float forward_speed_mps() const;
  const VehicleReport& report() const { return report_; }
  // Written by the simulation after each step.
  void set_vehicle_report(const VehicleReport& report) { report_ = report; }

  static void reflect(TypeBuilder<WheeledVehicle>& t);

 protected:
  WheeledVehicle() = default;
  void set_command(const DriveCommand& command) { command_ = command; }

 private:
  DriveCommand command_{0.f, 1.f, 0.f};
  VehicleReport report_;
};

}  // namespace engine
