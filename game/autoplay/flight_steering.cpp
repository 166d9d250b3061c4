#include "game/autoplay/flight_steering.h"

#include <algorithm>
#include <cmath>

#include "engine/control/flight_system.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "game/autoplay/path_follower.h"

namespace game {

using engine::Vec3;

namespace {
constexpr float kTurnGainPerDeg = 1.f / 25.f;  // stick x per degree of heading error
constexpr float kClimbGainPerM = 1.f / 3.f;    // stick y per metre of altitude error
}  // namespace

void FlightSteering::steer(engine::FlightSystem& flight, engine::Button* forward, const Vec3& goal) {
  const Vec3 at = flight.game_object().position();
  const Vec3 to_goal = flat(goal - at);
  const float distance = glm::length(to_goal);
  const float wanted_heading = glm::degrees(std::atan2(to_goal.x, to_goal.z));
  const float error = std::remainder(wanted_heading - flight.heading_deg(), 360.f);  // -180..180, positive: right
  const float altitude = distance < kDescentM ? flight.min_altitude : std::max(kCruiseAltitudeM, flight.min_altitude);
  flight.set_steer_input({std::clamp(error * kTurnGainPerDeg, -1.f, 1.f),
                          std::clamp((altitude - at.y) * kClimbGainPerM, -1.f, 1.f)});
  // Hovering while it turns keeps it from circling round a goal inside its turning circle.
  const bool go = std::abs(error) < kSetOffDeg;
  if (!forward) return;
  if (go && !forward->is_pressed()) forward->press();
  if (!go && forward->is_pressed()) forward->release();
}

void FlightSteering::let_go(engine::FlightSystem* flight, engine::Button* forward) {
  if (flight) flight->clear_steer_input();
  if (forward && forward->is_pressed()) forward->release();
}

}  // namespace game
