#pragma once
// The way to a goal over the navigation mesh, for a body that follows it:
// the path's corners from where the body was when it planned, the corner it
// heads for now, and a point further along for pure-pursuit steering.
//
// It plans only on change: a new goal (moved more than kReplanGoalMoveM),
// a rebuilt mesh, the body far off its path, or when asked (stuck). With no
// mesh, or no path found, the path is the straight line to the goal.
#include <vector>

#include "engine/core/math.h"
#include "engine/nav/navigation_system.h"

namespace game {

class PathFollower {
 public:
  static constexpr float kReplanGoalMoveM = 1.f;  // metres the goal may move before a new plan
  static constexpr float kOffPathM = 6.f;         // metres off the path's segment before a new plan

  // Plans from `from` to `goal` when needed (see above) or when `force`.
  // `corner_margin_m` pushes each inner corner that far out of its turn, for
  // a body wider than the mesh's agent (the car). Returns true when it planned.
  bool update(engine::NavigationSystem* nav, const engine::Vec3& from, const engine::Vec3& goal, bool force,
              float corner_margin_m = 0.f);
  void reset() { corners_.clear(); }

  // Moves on past corners within `reach_m` of `from` (horizontally).
  void advance(const engine::Vec3& from, float reach_m);
  // The corner headed for; the goal's end of the path after the last.
  const engine::Vec3& next_corner() const { return corners_[next_]; }
  bool at_last_corner() const { return next_ + 1 >= corners_.size(); }
  // The point `lookahead_m` further along the path than `from`'s nearest point on its segment.
  engine::Vec3 lookahead(const engine::Vec3& from, float lookahead_m) const;
  // Horizontal metres along the path from `from` to its end.
  float remaining_m(const engine::Vec3& from) const;
  // How sharply the path turns at the next corner, degrees (0 straight on; 0 at the end).
  float turn_at_next_deg() const;
  engine::PathStatus status() const { return status_; }
  // The planned corners, the start first.
  const std::vector<engine::Vec3>& corners() const { return corners_; }
  bool empty() const { return corners_.empty(); }

 private:
  void push_out_inner_corners(float margin_m);
  float distance_off_path(const engine::Vec3& from) const;

  std::vector<engine::Vec3> corners_;  // corners_[0]: the start
  size_t next_ = 0;
  engine::Vec3 planned_goal_{0.f};
  uint32_t planned_build_ = 0;
  engine::PathStatus status_ = engine::PathStatus::None;
};

// Horizontal (x, z) helpers.
float flat_distance(const engine::Vec3& a, const engine::Vec3& b);
engine::Vec3 flat(const engine::Vec3& v);

}  // namespace game
