#pragma once
// FlightSystem: the flight of a flying vehicle. Its object flies level along
// its heading at `speed` (set by the game; 0 hovers), turns about the world's
// up axis and climbs or sinks from the flying controls, and banks into turns.
// It moves its object itself every physics step, with no gravity and no
// collision response; a Rigidbody on the object is made kinematic (one is
// added when there is none) so that the vehicle still meets trigger volumes.
//
// Flying controls: the on-screen joystick (x turns, y climbs), or the keys
// a / left and d / right to turn and w / up and s / down to climb, or the
// axes "Horizontal" and "Vertical"; set_steer_input() from code takes
// precedence until cleared.
//
// The active flight system is the one enabled last of those that are live.
#include "engine/control/control_input.h"
#include "engine/core/reflection.h"

namespace engine {

class OnScreenJoystick;

class FlightSystem : public Component {
 public:
  float speed = 0.f;            // m/s forward along the heading, >= 0 normally
  float turn_rate_dps = 60.f;   // degrees per second at full stick
  float climb_rate_mps = 6.f;   // metres per second at full stick
  float bank_deg = 20.f;        // roll at full turn, degrees
  float min_altitude = -1000.f;  // world y the vehicle never sinks below, metres
  float max_altitude = 1000.f;   // world y the vehicle never climbs above, metres
  Ref<OnScreenJoystick> joystick;  // empty: the first live one

  // The flight system of the vehicle being flown: the last enabled that is
  // still live; nullptr when none is.
  static FlightSystem* active();

  void set_speed(float metres_per_second) { speed = metres_per_second; }
  // Steering by code: x turns (positive right), y climbs; each -1..1.
  void set_steer_input(const Vec2& steer);
  void clear_steer_input() { has_code_input_ = false; }
  // Where the vehicle headed at the last step, degrees about y (0 along +z, 90 along +x).
  float heading_deg() const { return heading_; }

  void on_wake() override;
  void on_enable() override;
  void on_disable() override;
  void fixed_update() override;

  static void reflect(TypeBuilder<FlightSystem>& t);

 private:
  bool has_code_input_ = false;
  Vec2 code_input_{0.f};
  float heading_ = 0.f;  // degrees
  float bank_ = 0.f;     // degrees, eased toward the turn
  JoystickCache found_joystick_;
};

}  // namespace engine
