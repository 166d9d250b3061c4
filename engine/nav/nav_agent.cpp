/*
 * Turns a destination into a list of corners and spends a distance budget along them each frame.
 * Both set_destination and update refresh the navigation system first, then compare its build
 * count with the one plan() stored, so a path from an older mesh is replaced. next_ separates
 * passed corners from those ahead, and the remaining distance, and with it arrival, is measured
 * from there.
 */
#include "engine/nav/nav_agent.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/world.h"

namespace engine {

namespace {

constexpr float kSameDestination = 0.1f;  // metres
constexpr float kArrived = 1e-3f;         // metres

std::string describe(const Vec3& p) {
  char text[96];
  std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", static_cast<double>(p.x), static_cast<double>(p.y),
                static_cast<double>(p.z));
  return text;
}

}  // namespace

bool NavAgent::set_destination(const Vec3& target) {
  NavigationSystem* nav = world().system<NavigationSystem>();
  if (nav) nav->refresh(world());
  const uint32_t build = nav ? nav->build_count() : 0;
  // A failed plan also counts as the same destination, so an unreachable target set every frame is
  // not searched again until the mesh is rebuilt.
  const bool same = has_destination_ && glm::length(target - destination_) <= kSameDestination &&
                    build == planned_build_ && (moving_ || arrived_ || status_ == PathStatus::None);
  if (same) return status_ != PathStatus::None;
  // True when a rebuild makes a known unreachable target be planned again; if that fails too, the
  // error is not logged twice.
  const bool failed_before = has_destination_ && status_ == PathStatus::None &&
                             glm::length(target - destination_) <= kSameDestination;
  destination_ = target;
  has_destination_ = true;
  const bool planned = plan();
  if (!planned && !failed_before)
    log().error("NavAgent on '" + game_object().path() + "': no path from " + describe(game_object().position()) +
                " to " + describe(target));
  return planned;
}

void NavAgent::stop() {
  corners_.clear();
  next_ = 0;
  moving_ = false;
  arrived_ = false;
  has_destination_ = false;
  status_ = PathStatus::None;
}

bool NavAgent::plan() {
  NavigationSystem* nav = world().system<NavigationSystem>();
  const Vec3 from = game_object().position();
  planned_build_ = nav ? nav->build_count() : 0;
  if (nav && nav->has_mesh()) {
    status_ = nav->find_path(from, destination_, corners_);
  } else {
    // The start is a corner here too; update passes it at no cost in distance.
    corners_.clear();
    corners_.push_back(from);
    corners_.push_back(destination_);
    status_ = PathStatus::Complete;
  }
  next_ = 0;
  arrived_ = false;
  moving_ = status_ != PathStatus::None;
  return moving_;
}

float NavAgent::remaining_from(const Vec3& position) const {
  if (next_ >= corners_.size()) return 0.f;
  float total = glm::length(corners_[next_] - position);
  for (size_t i = next_ + 1; i < corners_.size(); ++i) total += glm::length(corners_[i] - corners_[i - 1]);
  return total;
}

float NavAgent::remaining_distance() const { return moving_ ? remaining_from(game_object().position()) : 0.f; }

void NavAgent::turn_toward(const Vec3& heading, float dt) {
  // A zero or nearly vertical heading has no usable yaw, so the object keeps its rotation.
  if (angular_speed <= 0.f || heading.x * heading.x + heading.z * heading.z < 1e-10f) return;
  const Vec3 forward = game_object().forward();
  const float current = glm::degrees(std::atan2(forward.x, forward.z));
  const float wanted = glm::degrees(std::atan2(heading.x, heading.z));
  // Takes the shorter way round: from 170 to -170 degrees the difference is -340, which becomes
  // +20.
  float delta = std::fmod(wanted - current, 360.f);
  if (delta > 180.f) delta -= 360.f;
  if (delta < -180.f) delta += 360.f;
  const float step = angular_speed * dt;
  const float yaw = current + std::clamp(delta, -step, step);
  game_object().set_rotation(glm::angleAxis(glm::radians(yaw), kUp));
}

void NavAgent::update() {
  if (!moving_) return;
  if (NavigationSystem* nav = world().system<NavigationSystem>()) {
    nav->refresh(world());
    // When planning fails, plan() has cleared moving_, so the agent stays where it is.
    if (nav->build_count() != planned_build_ && !plan()) return;
  }
  const float dt = world().time().delta;
  Vec3 position = game_object().position();
  // Capped so a long frame cannot overshoot the stopping point: with 0.55 m left and a stopping
  // distance of 0.5, at most 0.05 m is walked.
  float travel = std::min(speed * dt, std::max(0.f, remaining_from(position) - stopping_distance));
  Vec3 heading{0.f};
  while (travel > 0.f && next_ < corners_.size()) {
    const Vec3 to = corners_[next_] - position;
    const float d = glm::length(to);
    if (d <= travel) {
      position = corners_[next_];
      travel -= d;
      ++next_;
      // A corner practically underfoot gives no reliable direction, so the previous heading
      // stands.
      if (d > 1e-5f) heading = to;
    } else {
      position += to * (travel / d);
      heading = to;
      travel = 0.f;
    }
  }
  // Corners reached this frame without moving (the start itself) are passed.
  while (next_ < corners_.size() && glm::length(corners_[next_] - position) <= kArrived) ++next_;
  game_object().set_position(position);
  turn_toward(heading, dt);
  // The tolerance absorbs rounding that could leave the agent just short forever.
  if (remaining_from(position) <= stopping_distance + kArrived) {
    moving_ = false;
    arrived_ = true;
  }
}

void NavAgent::reflect(TypeBuilder<NavAgent>& t) {
  t.field<&NavAgent::speed>("speed")
      .field<&NavAgent::angular_speed>("angular_speed")
      .field<&NavAgent::stopping_distance>("stopping_distance");
}

}  // namespace engine
