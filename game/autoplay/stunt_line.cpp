/*
 * Measures a polyline by the distance run along it, and from that tells where a car is, which
 * point lies ahead and how fast it may go. The constructor fills cumulative_ with one running
 * total per point, and the other methods convert between a segment with its fraction and metres
 * through it. Places are searched in full 3D, while turns are judged on the horizontal plane.
 * Except for the searches, methods that take a place index the points directly, so check empty()
 * first.
 */
#include "game/autoplay/stunt_line.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

using engine::Vec3;

namespace {

// Finite, so the square root in speed_limit stays an ordinary number, about 3400 m/s, far too high
// to hold a car back.
constexpr float kStraight = 1e6f;  // metres: the radius of no turn at all
constexpr float kGravity = 9.81f;

Vec3 flat(const Vec3& v) { return {v.x, 0.f, v.z}; }

// The fraction along a->b nearest p, and the squared distance there.
float project(const Vec3& a, const Vec3& b, const Vec3& p, float& distance2) {
  const Vec3 ab = b - a;
  const float length2 = glm::dot(ab, ab);
  // Two equal points have no direction; the fraction is then 0 instead of a division by zero.
  const float t = length2 > 0.f ? std::clamp(glm::dot(p - a, ab) / length2, 0.f, 1.f) : 0.f;
  const Vec3 d = a + ab * t - p;
  distance2 = glm::dot(d, d);
  return t;
}

bool steep(const Vec3& a, const Vec3& b) {
  const float run = glm::length(flat(b - a));
  // Multiplying by the run avoids a division, so a vertical segment counts as steep. Over a run of
  // 10 m, a rise of 4 m is steep (above 3.5) and 3 m is not.
  return std::abs(b.y - a.y) > StuntLine::kFlatSlope * run;
}

}  // namespace

StuntLine::StuntLine(std::vector<Vec3> points) : points_(std::move(points)) {
  cumulative_.reserve(points_.size());
  float total = 0.f;
  for (size_t i = 0; i < points_.size(); ++i) {
    if (i > 0) total += glm::distance(points_[i - 1], points_[i]);
    cumulative_.push_back(total);
  }
}

Vec3 StuntLine::at(const LinePlace& place) const {
  const Vec3& a = points_[place.segment];
  // On the last point there is no next one, so both ends are the same point.
  const Vec3& b = points_[std::min(place.segment + 1, points_.size() - 1)];
  return a + (b - a) * place.t;
}

float StuntLine::distance_at(const LinePlace& place) const {
  const size_t next = std::min(place.segment + 1, points_.size() - 1);
  return cumulative_[place.segment] + (cumulative_[next] - cumulative_[place.segment]) * place.t;
}

LinePlace StuntLine::nearest(const Vec3& position) const {
  return nearest_after(LinePlace{0, 0.f}, position, points_.size());
}

LinePlace StuntLine::nearest_after(const LinePlace& from, const Vec3& position, size_t window) const {
  LinePlace best = from;
  if (empty()) return best;
  float best2 = std::numeric_limits<float>::max();
  const size_t first = from.segment > 0 ? from.segment - 1 : 0;
  // size() - 2 is the last segment's index and would wrap below two points, hence the empty()
  // check above. With 10 points, segment 7 and window 6, segments 6 to 8 are searched.
  const size_t last = std::min(points_.size() - 2, from.segment + window);
  for (size_t i = first; i <= last; ++i) {
    float d2 = 0.f;
    const float t = project(points_[i], points_[i + 1], position, d2);
    if (d2 < best2) {
      best2 = d2;
      best = {i, t};
    }
  }
  return best;
}

Vec3 StuntLine::ahead(const LinePlace& place, float metres) const {
  const float goal = distance_at(place) + metres;
  for (size_t i = place.segment + 1; i < points_.size(); ++i) {
    // With totals 0, 10, 30, a place halfway along segment 0 and 15 metres to go, the goal is 20:
    // point 1 is skipped and t is (20 - 10) / 20 = 0.5.
    if (cumulative_[i] < goal) continue;
    const float span = cumulative_[i] - cumulative_[i - 1];
    const float t = span > 0.f ? (goal - cumulative_[i - 1]) / span : 0.f;
    return points_[i - 1] + (points_[i] - points_[i - 1]) * t;
  }
  return points_.back();
}

float StuntLine::turn_radius(size_t i) const {
  if (i == 0 || i + 1 >= points_.size()) return kStraight;
  const Vec3& p0 = points_[i - 1];
  const Vec3& p1 = points_[i];
  const Vec3& p2 = points_[i + 1];
  if (steep(p0, p1) || steep(p1, p2)) return kStraight;
  const Vec3 a = flat(p1 - p0);
  const Vec3 b = flat(p2 - p1);
  const Vec3 c = flat(p2 - p0);
  const float cross = std::abs(a.x * b.z - a.z * b.x);
  if (cross < 1e-4f) return kStraight;
  // Radius of the circle through three points: the product of the sides over four times the
  // triangle's area, and cross is twice that area. Two 10 m legs at a right angle give 10 * 10 *
  // 14.14 / 200, about 7.07 m.
  return std::min(kStraight, glm::length(a) * glm::length(b) * glm::length(c) / (2.f * cross));
}

float StuntLine::speed_limit(const LinePlace& place, float horizon_m, float brake_mps2) const {
  float limit = std::numeric_limits<float>::max();
  const float here = distance_at(place);
  for (size_t i = place.segment + 1; i + 1 < points_.size(); ++i) {
    const float room = cumulative_[i] - here;
    if (room > horizon_m) break;
    const float corner = std::sqrt(kLateralGs * kGravity * turn_radius(i));
    // From v² = corner² + 2 * brake * room. A 7.07 m radius allows about 9.1 m/s; with 30 m of
    // room at 6 m/s² the car may still do about 21 m/s here. The lowest such value wins.
    limit = std::min(limit, std::sqrt(corner * corner + 2.f * brake_mps2 * std::max(room, 0.f)));
  }
  return limit;
}

}  // namespace game
