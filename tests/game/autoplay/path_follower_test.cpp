// The path the bot follows: planned around what stands in the way, again only
// when something changed, with room to spare at the corners for the car.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/autoplay/foot_steering.h"
#include "game/autoplay/path_follower.h"
#include "tests/engine/nav/nav_fixture.h"

namespace rh_test {
namespace {

using engine::Vec3;

class PathAroundTheWall : public NavFixture {
 protected:
  void SetUp() override {
    wall();
    // Boxes reach the mesh when a frame runs, so one passes before a test plans; without it the
    // path could ignore the wall.
    w.frames(1);
  }
  // The closest any corner between the ends comes to the wall's footprint.
  static float closest_corner_to_wall(const game::PathFollower& path) {
    const std::vector<Vec3>& corners = path.corners();
    float closest = 1e9f;
    // The first and last corners are the path's own ends, so they are skipped. With nothing
    // between them the result stays at 1e9.
    for (size_t i = 1; i + 1 < corners.size(); ++i) {
      const Vec3& c = corners[i];
      // The footprint is flat: its y holds world z. Each gap is 0 while the corner lies within the
      // wall's range on that axis, so a corner 3 m past in x and 4 m past in z is 5 m away.
      const float dx = std::max({kWall.min.x - c.x, 0.f, c.x - kWall.max.x});
      const float dz = std::max({kWall.min.y - c.z, 0.f, c.z - kWall.max.y});
      closest = std::min(closest, std::sqrt(dx * dx + dz * dz));
    }
    return closest;
  }
  const Vec3 from_{0.f, 0.f, -5.f};
  const Vec3 to_{0.f, 0.f, 5.f};
};

TEST_F(PathAroundTheWall, GoesRoundItAndEndsAtTheGoal) {
  game::PathFollower path;
  ASSERT_TRUE(path.update(&nav, from_, to_, false));
  EXPECT_EQ(path.status(), engine::PathStatus::Complete);
  EXPECT_FALSE(path.at_last_corner()) << "a corner at the wall's end";
  EXPECT_FALSE(crosses(kWall, from_, path.next_corner()));
  EXPECT_GT(path.remaining_m(from_), 10.f) << "longer than the straight 10 m";
  EXPECT_GT(path.turn_at_next_deg(), 20.f);
}

TEST_F(PathAroundTheWall, PlansAgainOnlyWhenSomethingChanged) {
  game::PathFollower path;
  struct Case {
    const char* name;
    Vec3 goal;
    bool force;
    bool plans;
  };
  // The rows share one path and build on each other. A goal 0.5 m from the planned one keeps the
  // plan, 3 m replaces it, and the last row repeats that goal so that only the force flag can
  // cause planning.
  const Case cases[] = {
      {"first plan", to_, false, true},
      {"same goal", to_, false, false},
      {"goal moved a little", to_ + Vec3(0.5f, 0.f, 0.f), false, false},
      {"goal moved on", to_ + Vec3(3.f, 0.f, 0.f), false, true},
      {"asked to, stuck", to_ + Vec3(3.f, 0.f, 0.f), true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(path.update(&nav, from_, c.goal, c.force), c.plans);
  }
  // A rebuilt mesh (a new box) makes the plan stale.
  box("Crate", 8.f, 8.f, {1.f, 1.f, 1.f});
  w.frames(1);
  // Goal and flag match the last plan, which leaves the changed mesh as the only reason to plan.
  EXPECT_TRUE(path.update(&nav, from_, to_ + Vec3(3.f, 0.f, 0.f), false));
}

TEST_F(PathAroundTheWall, CornersPushedOutGiveTheCarRoom) {
  game::PathFollower tight, wide;
  tight.update(&nav, from_, to_, false);
  wide.update(&nav, from_, to_, false, 2.f);
  // At least one corner must lie between the ends, or both gaps below would be the 1e9
  // placeholder.
  ASSERT_GT(tight.corners().size(), 2u);
  ASSERT_EQ(wide.corners().size(), tight.corners().size());
  const float tight_gap = closest_corner_to_wall(tight);
  const float wide_gap = closest_corner_to_wall(wide);
  EXPECT_GT(wide_gap, tight_gap + 1.5f) << "tight " << tight_gap << " m, wide " << wide_gap << " m";
}

TEST(PathWithoutMesh, IsTheStraightLineAndAdvancesAlongIt) {
  game::PathFollower path;
  const Vec3 from{0.f, 0.f, 0.f}, goal{0.f, 0.f, 20.f};
  path.update(nullptr, from, goal, false);
  EXPECT_EQ(path.status(), engine::PathStatus::None);
  EXPECT_TRUE(path.at_last_corner());
  EXPECT_EQ(path.next_corner(), goal);
  EXPECT_NEAR(path.remaining_m({0.f, 0.f, 5.f}), 15.f, 1e-4f);
  // The point is 1 m beside the line; its nearest place is z = 5, and 4 m on gives z = 9 with x
  // back at 0.
  const Vec3 ahead = path.lookahead({1.f, 0.f, 5.f}, 4.f);
  EXPECT_NEAR(ahead.z, 9.f, 1e-4f) << "4 m on from the nearest point of the line";
  EXPECT_NEAR(ahead.x, 0.f, 1e-4f);
  EXPECT_EQ(path.lookahead({0.f, 0.f, 18.f}, 10.f), goal) << "never past the end";
}

// The stick the hero's controller reads, relative to the camera's heading.
TEST(StickToward, IsRelativeToTheHeading) {
  struct Case {
    const char* name;
    Vec3 direction;
    float heading_deg;
    engine::Vec2 stick;
  };
  // The stick has length 1 whatever the distance. Height goes before scaling: {0, 7, 1} gives y =
  // 1, not about 0.14. A zero direction must give a zero stick, since a NaN would fail the checks.
  const Case cases[] = {
      {"ahead along +z", {0.f, 0.f, 5.f}, 0.f, {0.f, 1.f}},
      {"right of +z", {3.f, 0.f, 0.f}, 0.f, {1.f, 0.f}},
      {"camera along +x, going +x", {2.f, 0.f, 0.f}, 90.f, {0.f, 1.f}},
      {"camera looking back", {0.f, 0.f, 1.f}, 180.f, {0.f, -1.f}},
      {"height ignored", {0.f, 7.f, 1.f}, 0.f, {0.f, 1.f}},
      {"no way to go", {0.f, 0.f, 0.f}, 0.f, {0.f, 0.f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const engine::Vec2 stick = game::stick_toward(c.direction, c.heading_deg);
    EXPECT_NEAR(stick.x, c.stick.x, 1e-4f);
    EXPECT_NEAR(stick.y, c.stick.y, 1e-4f);
  }
}

}  // namespace
}  // namespace rh_test
