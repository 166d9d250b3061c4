/*
 * Builds a smooth curve through points as cubic segments and looks it up by distance. build()
 * stores each segment's coefficients, start distance and a table of lengths at even steps of u;
 * locate() searches these to turn a distance into a segment and u, which position_at() and
 * direction_at() evaluate. Lengths are sums of chords between samples, so they are approximate.
 */
#include "engine/nav/spline_path.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Knot spacing of the centripetal parameterisation, kept above zero so
// repeated points do not divide by zero.
float knot(const Vec3& a, const Vec3& b) { return std::max(std::sqrt(glm::length(b - a)), 1e-4f); }

}  // namespace

void SplinePath::clear() {
  segments_.clear();
  point_distance_.clear();
  point_count_ = 0;
  length_ = 0.f;
  closed_ = false;
}

void SplinePath::build(const std::vector<Vec3>& points, bool closed) {
  clear();
  point_count_ = points.size();
  closed_ = closed && points.size() > 1;
  if (points.empty()) return;
  single_ = points.front();
  point_distance_.assign(points.size(), 0.f);
  if (points.size() == 1) return;

  const long n = static_cast<long>(points.size());
  auto point = [&](long i) -> Vec3 {
    // Wraps both ways: with n = 4, i = -1 gives 3 and i = 5 gives 1.
    if (closed_) return points[static_cast<size_t>(((i % n) + n) % n)];
    // An open curve has no neighbour past its ends, so one is mirrored: points at x = 0 and 2 give
    // -2 before the first.
    if (i < 0) return 2.f * points[0] - points[1];
    if (i >= n) return 2.f * points[static_cast<size_t>(n - 1)] - points[static_cast<size_t>(n - 2)];
    return points[static_cast<size_t>(i)];
  };

  const long count = closed_ ? n : n - 1;
  segments_.resize(static_cast<size_t>(count));
  float total = 0.f;
  for (long i = 0; i < count; ++i) {
    const Vec3 p0 = point(i - 1), p1 = point(i), p2 = point(i + 1), p3 = point(i + 2);
    // Hermite form of the centripetal curve from p1 to p2.
    const float t01 = knot(p0, p1), t12 = knot(p1, p2), t23 = knot(p2, p3);
    // The tangents are scaled by t12 so that u runs from 0 to 1 across the segment; with equal
    // knots m1 is (p2 - p0) / 2.
    const Vec3 m1 = p2 - p1 + t12 * ((p1 - p0) / t01 - (p2 - p0) / (t01 + t12));
    const Vec3 m2 = p2 - p1 + t12 * ((p3 - p2) / t23 - (p3 - p1) / (t12 + t23));
    Segment& s = segments_[static_cast<size_t>(i)];
    if (glm::length(p2 - p1) < 1e-6f) {
      s.a = s.b = s.c = Vec3(0.f);  // two waypoints in one place: the segment stands still
    } else {
      s.a = 2.f * (p1 - p2) + m1 + m2;
      s.b = -3.f * (p1 - p2) - 2.f * m1 - m2;
      s.c = m1;
    }
    s.d = p1;
    s.start = total;
    Vec3 previous = p1;
    s.arc[0] = 0.f;
    for (int k = 1; k <= kSamples; ++k) {
      const float u = static_cast<float>(k) / kSamples;
      const Vec3 p = ((s.a * u + s.b) * u + s.c) * u + s.d;
      s.arc[static_cast<size_t>(k)] = s.arc[static_cast<size_t>(k - 1)] + glm::length(p - previous);
      previous = p;
    }
    point_distance_[static_cast<size_t>(i)] = total;
    total += s.arc[kSamples];
  }
  // A closed curve's last point already has its distance, as the start of the segment back to the
  // first; an open curve has no segment starting there.
  if (!closed_) point_distance_.back() = total;
  length_ = total;
}

const SplinePath::Segment* SplinePath::locate(float distance, float& u) const {
  u = 0.f;
  if (segments_.empty()) return nullptr;
  distance = std::clamp(distance, 0.f, length_);
  // The last segment starting at or before `distance`.
  auto it = std::upper_bound(segments_.begin(), segments_.end(), distance,
                             [](float d, const Segment& s) { return d < s.start; });
  // A segment of no length shares its start with the next, and the last of them is taken: starts
  // 0, 5, 5, 9 at distance 5 give the third.
  const Segment& s = it == segments_.begin() ? segments_.front() : *(it - 1);
  const float local = distance - s.start;
  const float seg_length = s.arc[kSamples];
  if (seg_length <= 0.f) return &s;
  if (local >= seg_length) {
    u = 1.f;
    return &s;
  }
  const auto k = static_cast<size_t>(std::upper_bound(s.arc.begin(), s.arc.end(), local) - s.arc.begin());
  // Arc lengths 0, 1, 3 and local 2 give hi = 2 and f = 0.5, so u is 1.5 steps.
  const size_t hi = std::clamp<size_t>(k, 1, kSamples);
  const float a = s.arc[hi - 1], b = s.arc[hi];
  const float f = b > a ? (local - a) / (b - a) : 0.f;
  u = (static_cast<float>(hi - 1) + f) / kSamples;
  return &s;
}

Vec3 SplinePath::position_at(float distance) const {
  float u = 0.f;
  const Segment* s = locate(distance, u);
  if (!s) return single_;
  return ((s->a * u + s->b) * u + s->c) * u + s->d;
}

Vec3 SplinePath::direction_at(float distance) const {
  float u = 0.f;
  const Segment* s = locate(distance, u);
  if (!s) return Vec3(0.f);
  const Vec3 t = (3.f * s->a * u + 2.f * s->b) * u + s->c;
  const float len = glm::length(t);
  // A segment that stands still has no direction; on the zero vector SplineMover::place keeps the
  // rotation.
  return len > 1e-6f ? t / len : Vec3(0.f);
}

}  // namespace engine
