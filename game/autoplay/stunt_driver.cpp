#include "game/autoplay/stunt_driver.h"

#include <algorithm>
#include <cmath>

#include "engine/control/car_controller.h"
#include "engine/core/game_object.h"

namespace game {

using engine::Vec3;

namespace {
constexpr float kLookaheadPerMps = 0.6f;  // seconds of travel the pursuit point lies ahead
constexpr float kMinLookaheadM = 6.f;
constexpr float kMaxLookaheadM = 22.f;
constexpr float kSpeedGain = 0.5f;        // throttle per m/s short of the wanted speed
constexpr float kUprightY = 0.3f;         // the car's up axis pointing at least this much up
}  // namespace

const char* trouble_name(StuntDriver::Trouble trouble) {
  switch (trouble) {
    case StuntDriver::Trouble::Fallen: return "fell off";
    case StuntDriver::Trouble::Stuck: return "stuck";
    case StuntDriver::Trouble::UpsideDown: return "on its back";
    case StuntDriver::Trouble::None: break;
  }
  return "fine";
}

void StuntDriver::start(const StuntLine* line, double now) {
  line_ = line;
  placed_ = false;
  started_at_ = now;
  progress_at_ = now;
  upright_at_ = now;
  best_progress_m_ = 0.f;
  trouble_ = Trouble::None;
}

float StuntDriver::wanted_speed(const engine::CarController& car) const {
  const float top = car.max_speed_kmh / 3.6f;
  return std::min(top, line_->speed_limit(place_, kHorizonM, kBrakingMps2));
}

void StuntDriver::steer(engine::CarController& car, double now) {
  if (!line_ || line_->empty()) {
    car.clear_drive_input();
    return;
  }
  const engine::GameObject& body = car.game_object();
  const Vec3 at = body.position();
  place_ = placed_ ? line_->nearest_after(place_, at) : line_->nearest(at);
  if (!placed_) {
    placed_ = true;
    best_progress_m_ = line_->distance_at(place_);
  }
  watch(car, now);

  // Pure pursuit in the car's own frame: the arc through the point ahead.
  const float speed = car.forward_speed_mps();
  const float lookahead = std::clamp(std::abs(speed) * kLookaheadPerMps, kMinLookaheadM, kMaxLookaheadM);
  const Vec3 local = glm::inverse(body.rotation()) * (line_->ahead(place_, lookahead) - at);
  const float alpha = std::atan2(local.x, local.z);  // radians, positive: the point lies to the right
  const float distance = std::max(std::hypot(local.x, local.z), 1e-3f);
  const float curvature = 2.f * std::sin(alpha) / distance;
  const float steer_deg = glm::degrees(std::atan(car.wheelbase * curvature));
  float steer = std::clamp(steer_deg / std::max(car.max_steer_deg, 1.f), -1.f, 1.f);
  if (local.z < 0.f) steer = local.x >= 0.f ? 1.f : -1.f;  // behind: turn round at full lock

  const float throttle = std::clamp((wanted_speed(car) - speed) * kSpeedGain, -1.f, 1.f);
  car.set_drive_input(throttle, steer);
}

void StuntDriver::watch(const engine::CarController& car, double now) {
  trouble_ = Trouble::None;
  if (now - started_at_ < kSettleS) return;
  const engine::GameObject& body = car.game_object();
  const Vec3 at = body.position();
  const Vec3 on_line = line_->at(place_);
  const float progress = line_->distance_at(place_);
  if (progress > best_progress_m_ + kProgressM) {
    best_progress_m_ = progress;
    progress_at_ = now;
  }
  // On its back or side it has no wheel on anything; in a loop it is upside
  // down on all four.
  if (body.up().y >= kUprightY || car.report().wheels_on_ground > 0) upright_at_ = now;

  if (on_line.y - at.y > kFallenM || glm::distance(on_line, at) > kLostM) trouble_ = Trouble::Fallen;
  else if (now - upright_at_ > kUpsideDownS) trouble_ = Trouble::UpsideDown;
  else if (now - progress_at_ > kStuckS) trouble_ = Trouble::Stuck;
}

}  // namespace game
