#pragma once
// A centripetal Catmull-Rom curve through a list of points, walked by arc
// length: `position_at(d)` is the point `d` metres along the curve, so a
// mover advancing `d` by speed × time goes at an even speed. Centripetal
// (alpha 0.5) never overshoots into loops or cusps between close points.
//
// Open curves start at the first point and end at the last; their outer
// control points are the end points mirrored. Closed curves also run from
// the last point back to the first.
#include <array>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class SplinePath {
 public:
  void build(const std::vector<Vec3>& points, bool closed);
  void clear();

  bool closed() const { return closed_; }
  size_t point_count() const { return point_count_; }
  float length() const { return length_; }  // metres; a closed curve's full lap
  // Arc length from the start to point `index` (< point_count()).
  float distance_of(size_t index) const { return point_distance_[index]; }
  // The point `distance` metres along (clamped to [0, length()]).
  Vec3 position_at(float distance) const;
  // The direction of travel there, unit length; zero where the curve does not move.
  Vec3 direction_at(float distance) const;

 private:
  static constexpr int kSamples = 64;  // arc-length samples per segment
  struct Segment {
    Vec3 a, b, c, d;  // p(u) = a u^3 + b u^2 + c u + d, u in [0, 1]
    float start = 0.f;  // arc length at u = 0
    std::array<float, kSamples + 1> arc{};  // arc length from u = 0 at u = i / kSamples
  };
  // The segment holding `distance` and the curve parameter there.
  const Segment* locate(float distance, float& u) const;

  std::vector<Segment> segments_;
  std::vector<float> point_distance_;
  Vec3 single_{0.f};  // the point of a one-point curve
  size_t point_count_ = 0;
  float length_ = 0.f;
  bool closed_ = false;
};

}  // namespace engine
