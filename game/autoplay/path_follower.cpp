#include "game/autoplay/path_follower.h"

#include <algorithm>
#include <cmath>

namespace game {

using engine::Vec3;

float flat_distance(const Vec3& a, const Vec3& b) { return glm::length(flat(b - a)); }
Vec3 flat(const Vec3& v) { return {v.x, 0.f, v.z}; }

namespace {

// The point of segment a-b nearest to p (horizontally) as a fraction 0..1.
float along_segment(const Vec3& a, const Vec3& b, const Vec3& p) {
  const Vec3 ab = flat(b - a);
  const float length2 = glm::dot(ab, ab);
  if (length2 < 1e-8f) return 1.f;
  return std::clamp(glm::dot(flat(p - a), ab) / length2, 0.f, 1.f);
}

}  // namespace

bool PathFollower::update(engine::NavigationSystem* nav, const Vec3& from, const Vec3& goal, bool force,
                          float corner_margin_m) {
  const bool rebuilt = nav && nav->build_count() != planned_build_;
  const bool goal_moved = flat_distance(goal, planned_goal_) > kReplanGoalMoveM;
  if (!force && !corners_.empty() && !rebuilt && !goal_moved && distance_off_path(from) < kOffPathM) return false;

  status_ = nav ? nav->find_path(from, goal, corners_) : engine::PathStatus::None;
  if (corners_.empty()) corners_.push_back(from);
  // A partial path still ends short of the goal: the last stretch is straight on.
  if (status_ != engine::PathStatus::Complete && flat_distance(corners_.back(), goal) > 0.5f) corners_.push_back(goal);
  if (corner_margin_m > 0.f) push_out_inner_corners(corner_margin_m);
  next_ = corners_.size() > 1 ? 1 : 0;
  planned_goal_ = goal;
  planned_build_ = nav ? nav->build_count() : 0;
  return true;
}

// A straight path turns round obstacles at their corners, with the agent's
// radius to spare; a wider body needs more, so the corner moves out along the
// bisector, away from the inside of the turn.
void PathFollower::push_out_inner_corners(float margin_m) {
  for (size_t i = 1; i + 1 < corners_.size(); ++i) {
    const Vec3 in = flat(corners_[i] - corners_[i - 1]);
    const Vec3 out = flat(corners_[i + 1] - corners_[i]);
    if (glm::length(in) < 1e-3f || glm::length(out) < 1e-3f) continue;
    const Vec3 bisector = glm::normalize(in) - glm::normalize(out);  // points away from the turn's inside
    if (glm::length(bisector) < 1e-3f) continue;
    corners_[i] += glm::normalize(bisector) * margin_m;
  }
}

float PathFollower::distance_off_path(const Vec3& from) const {
  if (corners_.size() < 2) return 0.f;
  const size_t a = next_ > 0 ? next_ - 1 : 0;
  const Vec3 nearest = glm::mix(corners_[a], corners_[next_], along_segment(corners_[a], corners_[next_], from));
  return flat_distance(from, nearest);
}

void PathFollower::advance(const Vec3& from, float reach_m) {
  while (next_ + 1 < corners_.size()) {
    const bool reached = flat_distance(from, corners_[next_]) < reach_m;
    // Past the corner already (next_ >= 1 here: corner 0 is the start).
    const bool passed = along_segment(corners_[next_ - 1], corners_[next_], from) >= 1.f &&
                        along_segment(corners_[next_], corners_[next_ + 1], from) > 0.f;
    if (!reached && !passed) break;
    ++next_;
  }
}

Vec3 PathFollower::lookahead(const Vec3& from, float lookahead_m) const {
  const size_t a = next_ > 0 ? next_ - 1 : 0;
  Vec3 point = glm::mix(corners_[a], corners_[next_], along_segment(corners_[a], corners_[next_], from));
  float left = lookahead_m;
  for (size_t i = next_; i < corners_.size(); ++i) {
    const float leg = flat_distance(point, corners_[i]);
    if (leg >= left) return point + flat(corners_[i] - point) * (left / std::max(leg, 1e-4f));
    left -= leg;
    point = corners_[i];
  }
  return corners_.back();
}

float PathFollower::remaining_m(const Vec3& from) const {
  float total = flat_distance(from, corners_[next_]);
  for (size_t i = next_ + 1; i < corners_.size(); ++i) total += flat_distance(corners_[i - 1], corners_[i]);
  return total;
}

float PathFollower::turn_at_next_deg() const {
  if (next_ == 0 || next_ + 1 >= corners_.size()) return 0.f;
  const Vec3 in = flat(corners_[next_] - corners_[next_ - 1]);
  const Vec3 out = flat(corners_[next_ + 1] - corners_[next_]);
  if (glm::length(in) < 1e-3f || glm::length(out) < 1e-3f) return 0.f;
  const float c = std::clamp(glm::dot(glm::normalize(in), glm::normalize(out)), -1.f, 1.f);
  return glm::degrees(std::acos(c));
}

}  // namespace game
