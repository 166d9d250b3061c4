#pragma once
// The line a stunt course is driven along: the points of the course's
// "DrivingLine" child, in order, from the base's exit to past the finish.
// The points follow the driving surface (through loops and over banked
// turns) and go straight over the jumps from lip to landing.
//
// Where the car is on the line is its progress: a segment index and the
// fraction along it, found near the last one while driving, anywhere after
// a respawn.
#include <vector>

#include "engine/core/math.h"

namespace game {

struct LinePlace {
  size_t segment = 0;  // from point `segment` to point `segment + 1`
  float t = 0.f;       // 0..1 along it
};

class StuntLine {
 public:
  static constexpr float kLateralGs = 1.2f;    // sideways grip planned for in turns, in g
  static constexpr float kFlatSlope = 0.35f;   // segments steeper than this (rise over run) turn nobody sideways

  StuntLine() = default;
  explicit StuntLine(std::vector<engine::Vec3> points);

  bool empty() const { return points_.size() < 2; }
  const std::vector<engine::Vec3>& points() const { return points_; }
  // The point at `place`.
  engine::Vec3 at(const LinePlace& place) const;
  // Metres along the line from its start to `place`.
  float distance_at(const LinePlace& place) const;
  float length() const { return cumulative_.empty() ? 0.f : cumulative_.back(); }

  // The place nearest `position` among all segments.
  LinePlace nearest(const engine::Vec3& position) const;
  // The place nearest `position` among the segments from `from.segment` - 1
  // to `from.segment` + `window`: the car moves on, it does not jump along.
  LinePlace nearest_after(const LinePlace& from, const engine::Vec3& position, size_t window = 6) const;
  // The point `metres` further along the line than `place` (the last point at most).
  engine::Vec3 ahead(const LinePlace& place, float metres) const;

  // The fastest a car may go at `place`, m/s, to take the turns of the next
  // `horizon_m` metres: each corner allows sqrt(grip × radius), and slowing
  // down to it at `brake_mps2` takes room.
  float speed_limit(const LinePlace& place, float horizon_m, float brake_mps2) const;

  // The radius of the horizontal turn at point `i` (between its segments),
  // metres; a very large number where the line runs straight, climbs or dives.
  float turn_radius(size_t i) const;

 private:
  std::vector<engine::Vec3> points_;
  std::vector<float> cumulative_;  // metres from the start to each point
};

}  // namespace game
