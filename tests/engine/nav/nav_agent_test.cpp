/*
 * Walks agents through stepped frames of a test world and checks the path they report, where they
 * go and where they halt. The fixture tests place their boxes first, then give a destination and
 * step frames, because the corners, status and remaining distance are read from the path planned
 * at that moment. One of them switches a wall on in mid-walk to force a new plan. The last test
 * has no navigation system in its world and expects a straight line.
 */
#include "engine/nav/nav_agent.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/nav/nav_fixture.h"

namespace rh_test {
namespace {

using engine::NavAgent;
using engine::PathStatus;
using engine::Vec3;

class NavAgentTest : public NavFixture {
 protected:
  // The component belongs to the world, which hands out the reference. The default name is the one
  // the log check for a refused destination looks for.
  NavAgent& agent_at(const Vec3& p, const std::string& name = "Dog") {
    engine::GameObject& o = w.world.create_object(name);
    o.set_position(p);
    return o.add_component<NavAgent>();
  }
  // Frames until the agent has no path (at most `seconds` of game time),
  // calling `each` after every frame; the number of frames taken.
  template <class Each>
  int walk(NavAgent& a, double seconds, Each each) {
    // Running out of time returns the limit as well, so the number alone does not tell an arrival
    // from a timeout; the tests ask arrived() afterwards.
    const int limit = w.frames_for(seconds);
    for (int i = 1; i <= limit; ++i) {
      w.frames(1);
      // Runs before the path is checked, so the callback also sees the frame in which the path
      // ends.
      each();
      if (!a.has_path()) return i;
    }
    return limit;
  }
  int walk(NavAgent& a, double seconds) {
    return walk(a, seconds, [] {});
  }
};

TEST_F(NavAgentTest, ReachesADestinationBehindAWallWithoutPassingThroughIt) {
  wall();
  NavAgent& dog = agent_at({0.f, 0.f, -5.f});
  const Vec3 goal(0.f, 0.f, 5.f);
  ASSERT_TRUE(dog.set_destination(goal));
  EXPECT_TRUE(dog.has_path());
  EXPECT_EQ(dog.path_status(), PathStatus::Complete);
  const float planned = dog.remaining_distance();
  // The straight line through the wall is 10 m, so anything longer is a detour.
  EXPECT_GT(planned, 10.f);

  float widest = 0.f, last_remaining = planned;
  bool remaining_falls = true;
  walk(dog, 20.0, [&] {
    const Vec3 p = dog.game_object().position();
    EXPECT_FALSE(kWall.contains(p)) << "inside the wall at " << p.x << ", " << p.z;
    widest = std::max(widest, std::abs(p.x));
    // In the frame of arrival the path is already gone, so that frame is left out of the
    // comparison.
    if (dog.has_path()) {
      remaining_falls = remaining_falls && dog.remaining_distance() < last_remaining;
      last_remaining = dog.remaining_distance();
    }
  });
  EXPECT_FALSE(dog.has_path());
  EXPECT_TRUE(dog.arrived());
  EXPECT_LT(glm::length(dog.game_object().position() - goal), 0.1f);
  // The wall ends at x = -5 and x = 5, so a way round it must go beyond one of them.
  EXPECT_GT(widest, 5.f) << "went round an end of the wall";
  EXPECT_TRUE(remaining_falls);
  EXPECT_EQ(dog.remaining_distance(), 0.f);
  // It faces where it last went: from round the end of the wall toward the goal.
  const auto& corners = dog.corners();
  // A detour has at least its start, one bend and the goal.
  ASSERT_GE(corners.size(), 3u);
  Vec3 leg = corners.back() - corners[corners.size() - 2];
  leg.y = 0.f;
  // For unit vectors a dot product of 0.99 is an angle of about 8 degrees.
  EXPECT_GT(glm::dot(dog.game_object().forward(), glm::normalize(leg)), 0.99f);
}

struct SpeedCase {
  const char* name;
  float speed;
};

TEST_F(NavAgentTest, WalksAtItsSpeed) {
  const SpeedCase cases[] = {{"slow", 1.f}, {"default", 3.5f}, {"fast", 8.f}};
  box("Post", 35.f, 5.f, {1.f, 1.f, 1.f});
  float z = 0.f;
  for (const SpeedCase& c : cases) {
    SCOPED_TRACE(c.name);
    NavAgent& a = agent_at({20.f, 0.f, z}, c.name);
    a.speed = c.speed;
    // The goal is 30 m off, so even at 8 m/s the agent is still walking when the measured second
    // ends.
    ASSERT_TRUE(a.set_destination({50.f, 0.f, z}));
    w.game_seconds(1.0);
    EXPECT_NEAR(a.game_object().position().x - 20.f, c.speed, 0.05f);
    a.stop();
    // Moves the next agent to a line of its own, 4 m further on.
    z += 4.f;
  }
}

struct StoppingCase {
  const char* name;
  float stopping_distance;
};

TEST_F(NavAgentTest, StopsItsStoppingDistanceBeforeTheEnd) {
  box("Post", 10.f, 10.f, {1.f, 1.f, 1.f});
  const StoppingCase cases[] = {{"at_the_end", 0.f}, {"one_metre", 1.f}, {"two_and_a_half", 2.5f}};
  for (const StoppingCase& c : cases) {
    SCOPED_TRACE(c.name);
    NavAgent& a = agent_at({0.f, 0.f, -5.f}, c.name);
    a.stopping_distance = c.stopping_distance;
    ASSERT_TRUE(a.set_destination({0.f, 0.f, 5.f}));
    walk(a, 10.0);
    EXPECT_TRUE(a.arrived());
    // The goal is the centre of the allowed ring: with a stopping distance of 2.5 the agent halts
    // near z = 2.5.
    EXPECT_NEAR(glm::length(a.game_object().position() - Vec3(0.f, 0.f, 5.f)), c.stopping_distance, 0.05f);
    // Clears the start and the goal for the next case's agent.
    w.world.destroy(a.game_object());
  }
}

TEST_F(NavAgentTest, UnreachableDestinationIsWalkedToAsNearAsItGets) {
  box("Tower", 10.f, 0.f, {6.f, 10.f, 6.f});
  NavAgent& a = agent_at({0.f, 0.f, 0.f});
  // The call succeeds although the roof cannot be reached; only the status tells that the path
  // stops short.
  ASSERT_TRUE(a.set_destination({10.f, 10.f, 0.f}));  // the roof
  EXPECT_EQ(a.path_status(), PathStatus::Partial);
  walk(a, 10.0);
  EXPECT_TRUE(a.arrived());
  const Vec3 p = a.game_object().position();
  EXPECT_NEAR(p.y, 0.f, 0.3f);
  // The tower's 6 m sides around (10, 0) in x and z: 10 ± 3 and 0 ± 3.
  const Footprint tower{{7.f, -3.f}, {13.f, 3.f}};
  EXPECT_FALSE(tower.contains(p));
  EXPECT_TRUE(tower.contains(p, 1.f)) << "at the foot of the tower: " << p.x << ", " << p.z;
  // Setting it again every frame keeps it standing there.
  for (int i = 0; i < 30; ++i) {
    EXPECT_TRUE(a.set_destination({10.f, 10.f, 0.f}));
    w.frames(1);
  }
  // Planning again from the halting point must not make the agent creep or jitter.
  EXPECT_LT(glm::length(a.game_object().position() - p), 1e-4f);
}

TEST_F(NavAgentTest, DestinationOffTheMeshIsRefusedAndLoggedOnce) {
  wall();
  NavAgent& a = agent_at({0.f, 0.f, -5.f});
  for (int i = 0; i < 10; ++i) {
    EXPECT_FALSE(a.set_destination({300.f, 0.f, 300.f}));
    w.frames(1);
  }
  EXPECT_FALSE(a.has_path());
  // Having no path is not arriving: a refused goal leaves both false.
  EXPECT_FALSE(a.arrived());
  EXPECT_EQ(a.path_status(), PathStatus::None);
  EXPECT_EQ(a.game_object().position(), Vec3(0.f, 0.f, -5.f));
  // Ten refusals, one line in the log.
  EXPECT_EQ(w.world.log().count_containing("NavAgent on 'Dog': no path"), 1u);
}

TEST_F(NavAgentTest, DisablingDropsThePathAndItStandsStill) {
  box("Post", 10.f, 10.f, {1.f, 1.f, 1.f});
  NavAgent& a = agent_at({0.f, 0.f, -5.f});
  ASSERT_TRUE(a.set_destination({0.f, 0.f, 5.f}));
  w.game_seconds(1.0);
  a.set_enabled(false);
  // The path goes at the call itself, before another frame runs.
  EXPECT_FALSE(a.has_path());
  const Vec3 held = a.game_object().position();
  w.game_seconds(1.0);
  a.set_enabled(true);
  w.game_seconds(1.0);
  EXPECT_EQ(a.game_object().position(), held) << "no destination until given one again";
  ASSERT_TRUE(a.set_destination({0.f, 0.f, 5.f}));
  walk(a, 10.0);
  EXPECT_TRUE(a.arrived());
}

TEST_F(NavAgentTest, ReplansWhenTheMeshChangesUnderIt) {
  box("Post", 12.f, 12.f, {1.f, 1.f, 1.f});
  engine::BoxCollider& blocker = wall();
  // The wall starts switched off, so the first plan is a straight line of two corners.
  blocker.game_object().set_active(false);
  NavAgent& a = agent_at({0.f, 0.f, -5.f});
  a.speed = 1.f;
  ASSERT_TRUE(a.set_destination({0.f, 0.f, 5.f}));
  EXPECT_EQ(a.corners().size(), 2u);
  w.game_seconds(1.0);
  // At 1 m/s the agent is near z = -4 by now, with the wall still ahead of it, so the old straight
  // path would lead through.
  blocker.game_object().set_active(true);
  walk(a, 40.0, [&] { EXPECT_FALSE(kWall.contains(a.game_object().position())); });
  EXPECT_TRUE(a.arrived());
}

// Uses a plain test world instead of the fixture, so no navigation system is added to it.
TEST(NavAgentWithoutNavigation, WalksStraight) {
  engine::register_engine_types();
  TestWorld w;
  engine::GameObject& o = w.world.create_object("Dog");
  auto& a = o.add_component<NavAgent>();
  a.speed = 2.f;
  ASSERT_TRUE(a.set_destination({0.f, 0.f, 4.f}));
  EXPECT_EQ(a.corners().size(), 2u);
  w.game_seconds(1.0);
  EXPECT_NEAR(o.position().z, 2.f, 0.05f);
  // The 2 m still to go take one second at 2 m/s; the other second is slack.
  w.game_seconds(2.0);
  EXPECT_TRUE(a.arrived());
  EXPECT_LT(glm::length(o.position() - Vec3(0.f, 0.f, 4.f)), 1e-5f);
}

}  // namespace
}  // namespace rh_test
