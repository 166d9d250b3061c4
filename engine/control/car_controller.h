#pragma once
// CarController: the driver of a WheeledVehicle (engine/physics/
// wheeled_vehicle.h), whose wheels, suspension and driving limits it has.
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
// and holds its brakes.
#include <vector>

#include "engine/core/reflection.h"
#include "engine/physics/wheeled_vehicle.h"

namespace engine {

class OnScreenButton;

class CarController : public WheeledVehicle {
 public:
  // The vehicle the player controls; empty while none is registered.
  static Ref<CarController> controllable;

  // --- driving (the limits are the vehicle's) ----------------------------
  float steer_rate = 3.f;  // full-lock swings per second; steering eases toward the input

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

  void on_enable() override;
  void on_disable() override;
  void fixed_update() override;

  static void reflect(TypeBuilder<CarController>& t);

 private:
  // The player's throttle and steering, and whether the handbrake is held.
  void read_player(float& throttle, float& steer, bool& handbrake) const;
  const std::vector<Ref<OnScreenButton>>& shown_buttons() const;

  bool has_code_input_ = false;
  float code_throttle_ = 0.f;
  float code_steer_ = 0.f;
  float steer_ = 0.f;  // eased steering, -1..1
  mutable std::vector<Ref<OnScreenButton>> shown_buttons_;  // live when gathered
  mutable uint64_t buttons_version_ = ~0ull;               // the world's structure version then
};

}  // namespace engine
