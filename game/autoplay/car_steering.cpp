#include "game/autoplay/car_steering.h"

#include <algorithm>
#include <cmath>

#include "engine/control/car_controller.h"
#include "engine/core/game_object.h"

namespace game {

using engine::Vec3;

namespace {
constexpr float kLookaheadPerMps = 0.8f;  // seconds of travel the pursuit point lies ahead
constexpr float kMinLookaheadM = 5.f;
constexpr float kMaxLookaheadM = 14.f;
constexpr float kSpeedGain = 0.4f;        // throttle per m/s short of the wanted speed

// The allowed speed before a stretch of `distance_m` that must be entered at `end_mps`.
float braking_speed(float end_mps, float distance_m) {
  return std::sqrt(end_mps * end_mps + 2.f * CarSteering::kBrakingMps2 * std::max(distance_m, 0.f));
}
}  // namespace

float CarSteering::wanted_speed(const Vec3& at) const {
  const float turn = path_.turn_at_next_deg();
  const float corner_mps = kCruiseMps - (kCruiseMps - kSharpTurnMps) * std::clamp((turn - 15.f) / 75.f, 0.f, 1.f);
  float speed = std::min(kCruiseMps, braking_speed(kArriveMps, path_.remaining_m(at)));
  if (!path_.at_last_corner()) speed = std::min(speed, braking_speed(corner_mps, flat_distance(at, path_.next_corner())));
  return speed;
}

void CarSteering::steer(engine::CarController& car, engine::NavigationSystem* nav, const Vec3& goal, double now) {
  const engine::GameObject& body = car.game_object();
  const Vec3 at = body.position();
  const float speed = car.forward_speed_mps();
  if (now < back_out_until_) {
    car.set_drive_input(-0.6f, -last_steer_);
    return;
  }
  if (watch_.stuck(flat_distance(at, goal), now)) {
    back_out_until_ = now + kBackOutS;
    path_.update(nav, at, goal, true, kCornerMarginM);
    car.set_drive_input(-0.6f, -last_steer_);
    return;
  }
  path_.update(nav, at, goal, false, kCornerMarginM);
  path_.advance(at, kCornerReachM);

  // Pure pursuit: the arc through the point ahead gives the steering angle.
  const float lookahead = std::clamp(std::abs(speed) * kLookaheadPerMps, kMinLookaheadM, kMaxLookaheadM);
  const Vec3 to_point = flat(path_.lookahead(at, lookahead) - at);
  const float ahead = glm::dot(to_point, flat(body.forward()));
  const float side = glm::dot(to_point, flat(body.right()));
  const float alpha = std::atan2(side, ahead);  // radians, positive: the point lies to the right
  const float distance = std::max(glm::length(to_point), 1e-3f);
  const float curvature = 2.f * std::sin(alpha) / distance;
  const float steer_deg = glm::degrees(std::atan(car.wheelbase * curvature));
  float steer = std::clamp(steer_deg / std::max(car.max_steer_deg, 1.f), -1.f, 1.f);
  if (ahead < 0.f) steer = side >= 0.f ? 1.f : -1.f;  // behind: turn round at full lock

  float wanted = wanted_speed(at);
  if (ahead < 0.f || std::abs(alpha) > glm::radians(60.f)) wanted = std::min(wanted, kSharpTurnMps);
  const float throttle = std::clamp((wanted - speed) * kSpeedGain, -1.f, 1.f);
  car.set_drive_input(throttle, steer);
  last_steer_ = steer;
}

}  // namespace game
