/*
 * Tests SplinePath, a curve through given points that is addressed by distance travelled rather
 * than by a curve parameter. A path is built from points and a closed flag, after which
 * distance_of() turns a point's index into a distance, and position_at() and direction_at() turn a
 * distance into a place and a heading. Two tests run over a shared table of curves; the others
 * check headings and the single-point case.
 */
#include "engine/nav/spline_path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/support/test_world.h"

namespace rh_test {
namespace {

using engine::SplinePath;
using engine::Vec3;

struct CurveCase {
  const char* name;
  std::vector<Vec3> points;
  bool closed;
  bool gentle;  // no sharp turn: a short chord is as long as its arc
};

// Includes awkward spacing: repeated_point has a gap of zero length, and uneven_spacing puts a gap
// of 1 m next to one of about 29 m.
const CurveCase kCurves[] = {
    {"square_open", {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, false, true},
    {"square_closed", {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, true, true},
    {"uneven_spacing", {{0, 0, 0}, {1, 0, 0}, {30, 0, 2}, {31, 0, 20}}, false, false},
    {"hill", {{0, 0, 0}, {5, 3, 0}, {10, 0, 0}}, false, true},
    {"repeated_point", {{0, 0, 0}, {5, 0, 0}, {5, 0, 0}, {5, 0, 8}}, true, false},
    {"two_points", {{0, 0, 0}, {0, 0, 6}}, false, true},
};

TEST(NavSplinePath, PassesThroughEveryPointInOrder) {
  for (const CurveCase& c : kCurves) {
    SCOPED_TRACE(c.name);
    SplinePath path;
    path.build(c.points, c.closed);
    // Closing a curve adds no point and a repeated one is not dropped, so repeated_point still
    // counts 4.
    ASSERT_EQ(path.point_count(), c.points.size());
    for (size_t i = 0; i < c.points.size(); ++i) {
      EXPECT_LT(glm::length(path.position_at(path.distance_of(i)) - c.points[i]), 1e-3f) << "point " << i;
      if (i > 0) {
        // Not strictly greater, since the equal points of repeated_point may share one distance.
        EXPECT_GE(path.distance_of(i), path.distance_of(i - 1));
      }
    }
    EXPECT_EQ(path.distance_of(0), 0.f);
    // The full length of a closed curve includes the stretch from the last point back to the
    // first.
    const Vec3 end = c.closed ? c.points.front() : c.points.back();
    EXPECT_LT(glm::length(path.position_at(path.length()) - end), 1e-3f);
  }
}

TEST(NavSplinePath, EqualStepsOfDistanceAreEqualStepsAlongTheCurve) {
  for (const CurveCase& c : kCurves) {
    SCOPED_TRACE(c.name);
    SplinePath path;
    path.build(c.points, c.closed);
    const int steps = 200;
    const float step = path.length() / steps;
    Vec3 previous = path.position_at(0.f);
    for (int k = 1; k <= steps; ++k) {
      const Vec3 p = path.position_at(step * static_cast<float>(k));
      // A division by the zero-length gap in repeated_point would show up here as NaN.
      ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
      // A chord is never longer than its arc, and on a gentle curve about as long.
      const float chord = glm::length(p - previous);
      // Allows 1.5 % of error: a 6 m curve has steps of 0.03 m, so a chord may reach 0.03045 m,
      // and on a gentle curve must be at least 0.02955 m.
      EXPECT_LE(chord, step * 1.015f) << "step " << k;
      if (c.gentle) {
        EXPECT_GE(chord, step * 0.985f) << "step " << k;
      }
      previous = p;
    }
  }
}

TEST(NavSplinePath, DirectionFollowsTheCurve) {
  SplinePath path;
  path.build({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, false);
  EXPECT_GT(path.direction_at(0.f).x, 0.9f);                 // sets off along +x
  EXPECT_GT(path.direction_at(path.length()).z, 0.9f);       // ends along +z
  const Vec3 mid = path.direction_at(path.distance_of(1));  // turns at the corner
  // An even turn between +x and +z would give about 0.71 for both, so 0.3 leaves room for the
  // curve to lean to one side.
  EXPECT_GT(mid.x, 0.3f);
  EXPECT_GT(mid.z, 0.3f);
  EXPECT_NEAR(glm::length(mid), 1.f, 1e-4f);
}

TEST(NavSplinePath, OnePointStandsStill) {
  SplinePath path;
  path.build({{3, 1, 2}}, true);
  // Built with closed set to true, but a single point makes no loop and the flag is dropped.
  EXPECT_FALSE(path.closed());
  EXPECT_EQ(path.length(), 0.f);
  // A distance beyond the length of 0 still gives the point, and the direction is a zero vector
  // instead of a unit one.
  EXPECT_EQ(path.position_at(5.f), Vec3(3, 1, 2));
  EXPECT_EQ(path.direction_at(0.f), Vec3(0.f));
}

}  // namespace
}  // namespace rh_test
