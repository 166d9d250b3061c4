#pragma once
// Flies the flying ambulance to a goal the way a player does: the flying
// stick (FlightSystem's code input: x turns, y climbs) and the forward
// button, held through its own press and release bindings. It cruises above
// the rooftops, turns on the spot before setting off, and comes down low
// enough near the goal for the ambulance to meet the zone on the ground.
#include "engine/core/math.h"

namespace engine {
class Button;
class FlightSystem;
}  // namespace engine

namespace game {

class FlightSteering {
 public:
  static constexpr float kCruiseAltitudeM = 30.f;  // world y on the way
  static constexpr float kDescentM = 70.f;         // horizontal metres from the goal where it comes down
  static constexpr float kSetOffDeg = 35.f;        // heading error under which it flies forward

  void steer(engine::FlightSystem& flight, engine::Button* forward, const engine::Vec3& goal);
  // Lets go of the controls.
  static void let_go(engine::FlightSystem* flight, engine::Button* forward);
};

}  // namespace game
