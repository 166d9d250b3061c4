/*
 * Tests the navigation mesh through its two queries: find_path, which fills a list of corners and
 * returns a status, and nearest_point, which gives a point or nothing. The tests put boxes into
 * the test world, then run a frame or call build() so that the mesh takes them in before it is
 * asked. Answers are compared with footprints on the ground, with the straight line from start to
 * end, or with the build counter. Tolerances are loose because the mesh is made of cells, so exact
 * corner positions are not fixed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/physics/rigidbody.h"
#include "tests/engine/nav/nav_fixture.h"

namespace rh_test {
namespace {

using engine::PathStatus;
using engine::Vec3;

// The wall across the origin and, off to the east, a 10 m tower whose roof
// is walkable but cannot be reached from the ground.
class NavPaths : public NavFixture {
 protected:
  void SetUp() override {
    wall();
    box("Tower", 20.f, 0.f, {6.f, 10.f, 6.f});
    // The boxes reach the mesh when a frame runs, so this comes after both are placed.
    w.frames(1);
  }
  // Bounds in x and z that must match the box in SetUp(): centre 20 with a 6 m side gives 17 to
  // 23, and centre 0 gives -3 to 3.
  inline static const Footprint kTower{{17.f, -3.f}, {23.f, 3.f}};
};

// One query and its expected outcome. For a None case bends is not read, as the loop moves on
// before that check.
struct PathCase {
  const char* name;
  Vec3 from, to;
  PathStatus status;
  bool bends;  // more than start and end
};

TEST_F(NavPaths, FindPathTable) {
  const PathCase cases[] = {
      {"open_ground", {-10.f, 0.f, -8.f}, {-10.f, 0.f, 8.f}, PathStatus::Complete, false},
      {"around_the_wall", {0.f, 0.f, -5.f}, {0.f, 0.f, 5.f}, PathStatus::Complete, true},
      {"onto_the_roof", {10.f, 0.f, 0.f}, {20.f, 10.f, 0.f}, PathStatus::Partial, false},
      {"end_off_the_mesh", {0.f, 0.f, -5.f}, {400.f, 0.f, 400.f}, PathStatus::None, false},
      {"start_off_the_mesh", {0.f, 40.f, -5.f}, {0.f, 0.f, 5.f}, PathStatus::None, false},
  };
  // One vector serves the whole table, so find_path has to empty it itself: the first None case
  // starts with the corners of onto_the_roof still in it.
  std::vector<Vec3> corners;
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.name);
    const PathStatus status = nav.find_path(c.from, c.to, corners);
    EXPECT_EQ(status, c.status);
    if (c.status == PathStatus::None) {
      EXPECT_TRUE(corners.empty());
      continue;
    }
    // Fatal, because front() and back() below need a corner to read.
    ASSERT_GE(corners.size(), 2u);
    EXPECT_EQ(corners.size() > 2, c.bends);
    EXPECT_LT(glm::length(corners.front() - c.from), 0.5f);
    // A partial path stops short of c.to, so only a complete one is held to it.
    if (c.status == PathStatus::Complete) {
      EXPECT_LT(glm::length(corners.back() - c.to), 0.5f);
    }
    // Leg i joins corner i - 1 to corner i. Checking legs catches a path whose corners are clear
    // of a box while the line between them cuts through it.
    for (size_t i = 1; i < corners.size(); ++i) {
      EXPECT_FALSE(crosses(kWall, corners[i - 1], corners[i])) << "leg " << i;
      EXPECT_FALSE(crosses(kTower, corners[i - 1], corners[i])) << "leg " << i;
    }
  }
}

TEST_F(NavPaths, PathAroundTheWallKeepsTheAgentRadiusFromIt) {
  std::vector<Vec3> corners;
  ASSERT_EQ(nav.find_path({0.f, 0.f, -5.f}, {0.f, 0.f, 5.f}, corners), PathStatus::Complete);
  // It turns round one end of the wall, at least about the agent's radius
  // (0.5 m, less a cell) beyond it.
  bool rounds_an_end = false;
  for (const Vec3& c : corners) {
    // The margin comes to 0.2 m, so a corner at x = 5.1, z = 0, just off the wall's end, would
    // fail.
    EXPECT_FALSE(kWall.contains(c, 0.5f - 0.3f)) << c.x << ", " << c.z;
    // abs() accepts either end, since both ways round are equally long here.
    rounds_an_end = rounds_an_end || std::abs(c.x) >= 5.f + 0.2f;
  }
  EXPECT_TRUE(rounds_an_end);
  // Round the shorter way: a little over 2 * hypot(5.5, 5) m.
  EXPECT_GT(path_length(corners), 2.f * std::hypot(5.f, 5.f));
  // The two bounds are about 14.1 m and 16.4 m, with the expected 14.9 m between them.
  EXPECT_LT(path_length(corners), 2.f * std::hypot(6.5f, 5.f));
}

TEST_F(NavPaths, UnreachableEndGivesThePathToTheClosestReachablePoint) {
  std::vector<Vec3> corners;
  ASSERT_EQ(nav.find_path({10.f, 0.f, 0.f}, {20.f, 10.f, 0.f}, corners), PathStatus::Partial);
  const Vec3 end = corners.back();
  EXPECT_NEAR(end.y, 0.f, 0.3f);  // on the ground, not the roof
  EXPECT_FALSE(kTower.contains(end));
  // With the check above, the end must lie outside the footprint yet within 1 m of it; on the west
  // side that means x from 16 to 17.
  EXPECT_TRUE(kTower.contains(end, 1.f)) << "ends at the foot of the tower: " << end.x << ", " << end.z;
}

struct NearestCase {
  const char* name;
  Vec3 point;
  bool found;
  // Height of the surface expected; read only when found is true.
  float y;
};

TEST_F(NavPaths, NearestPointTable) {
  const NearestCase cases[] = {
      {"above_the_ground", {3.f, 1.5f, -10.f}, true, 0.f},
      {"inside_the_wall", {1.f, 1.f, 0.f}, true, 0.f},
      // The ground under a building is inside it, not a floor: outside it is.
      {"inside_the_tower", {18.5f, 0.5f, 0.f}, true, 0.f},
      {"on_the_roof", {20.f, 10.5f, 0.f}, true, 10.f},
      {"far_away", {400.f, 0.f, 400.f}, false, 0.f},
  };
  for (const NearestCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<Vec3> p = nav.nearest_point(c.point);
    ASSERT_EQ(p.has_value(), c.found);
    // The check above has already confirmed that no point was expected, so there is nothing to
    // dereference.
    if (!p) continue;
    EXPECT_NEAR(p->y, c.y, 0.3f);
    EXPECT_FALSE(kWall.contains(*p, 0.2f));
    // A point on the roof rightly lies within the tower's footprint, so only ground-level answers
    // are kept out of it.
    if (c.y == 0.f) {
      EXPECT_FALSE(kTower.contains(*p, 0.2f));
    }
  }
}

// ---------------------------------------------------------------------------

// Which boxes are the static scene: the same wall in each case, made not to be.
struct ObstacleCase {
  const char* name;
  // Runs after the wall is created and before the frame, so the mesh is built from the wall as
  // changed.
  void (*change)(NavFixture& f, engine::BoxCollider& wall);
  bool blocks;
};

// The changes are public statics so that the table outside the class can take their addresses.
class NavObstacles : public NavFixture, public ::testing::WithParamInterface<ObstacleCase> {
 public:
  static void keep(NavFixture&, engine::BoxCollider&) {}
  static void trigger(NavFixture&, engine::BoxCollider& wall) { wall.is_trigger = true; }
  static void disabled(NavFixture&, engine::BoxCollider& wall) { wall.set_enabled(false); }
  static void inactive(NavFixture&, engine::BoxCollider& wall) { wall.game_object().set_active(false); }
  static void inactive_parent(NavFixture& f, engine::BoxCollider& wall) {
    engine::GameObject& parent = f.w.world.create_object("Parent");
    wall.game_object().set_parent(&parent);
    // The wall's own active flag is not touched; switching off the parent must be enough.
    parent.set_active(false);
  }
  static void body(NavFixture&, engine::BoxCollider& wall) { wall.game_object().add_component<engine::Rigidbody>(); }
  static void body_on_parent(NavFixture& f, engine::BoxCollider& wall) {
    engine::GameObject& cart = f.w.world.create_object("Cart");
    // Kinematic, to show that a body which forces do not move still keeps its colliders out of the
    // mesh.
    cart.add_component<engine::Rigidbody>().is_kinematic = true;
    wall.game_object().set_parent(&cart);
  }
};

TEST_P(NavObstacles, OnlyStaticSolidBoxesBlock) {
  engine::BoxCollider& blocker = wall();
  GetParam().change(*this, blocker);
  box("Post", 12.f, 12.f, {1.f, 1.f, 1.f});  // keeps an area built when the wall is not in it
  w.frames(1);
  std::vector<Vec3> corners;
  ASSERT_EQ(nav.find_path({0.f, 0.f, -5.f}, {0.f, 0.f, 5.f}, corners), PathStatus::Complete);
  // Start and end face each other across the wall, so a third corner means the wall was in the
  // mesh, and two mean the way ran straight through it.
  EXPECT_EQ(corners.size() > 2, GetParam().blocks);
}

INSTANTIATE_TEST_SUITE_P(Nav, NavObstacles,
                         ::testing::Values(ObstacleCase{"static_box", &NavObstacles::keep, true},
                                           ObstacleCase{"trigger", &NavObstacles::trigger, false},
                                           ObstacleCase{"disabled_collider", &NavObstacles::disabled, false},
                                           ObstacleCase{"inactive_object", &NavObstacles::inactive, false},
                                           ObstacleCase{"inactive_parent", &NavObstacles::inactive_parent, false},
                                           ObstacleCase{"rigidbody", &NavObstacles::body, false},
                                           ObstacleCase{"rigidbody_on_parent", &NavObstacles::body_on_parent, false}),
                         CaseName{});

// ---------------------------------------------------------------------------

using NavSurfaces = NavFixture;

TEST_F(NavSurfaces, LowPlatformIsWalkedOverAndATiltedRampLeadsUp) {
  // A step low enough to climb, and a 2 m deck reached by a 15 degree ramp.
  box("Step", -20.f, 0.f, {6.f, 0.3f, 6.f});
  engine::BoxCollider& deck = box("Deck", 20.f, 0.f, {8.f, 2.f, 8.f});
  engine::GameObject& ramp = w.world.create_object("Ramp");
  const float angle = glm::radians(15.f);
  // The slope from ground to deck is 2 / sin(15 degrees), about 7.73 m. The extra metre carries
  // the box half a metre past each end, so no gap is left at the ground or at the deck.
  const float length = 2.f / std::sin(angle) + 1.f;
  // Its top runs from the ground (x = 16 - run) up to the deck's edge (x = 16).
  const float run = 2.f / std::tan(angle);
  // Has to come before rotation() is read below. A positive turn about z lifts the +x end, which
  // is the one at the deck.
  ramp.set_euler_angles({0.f, 0.f, 15.f});
  const Vec3 top_mid(16.f - run / 2.f, 1.f, 0.f);
  const Vec3 up = ramp.rotation() * engine::kUp;
  // Moves the centre back along the tilted normal by half the 0.5 m thickness, so that the top
  // face, not the middle of the box, passes through top_mid.
  ramp.set_position(top_mid - up * 0.25f);
  auto& ramp_box = ramp.add_component<engine::BoxCollider>();
  ramp_box.size = {length, 0.5f, 3.f};
  (void)deck;
  w.frames(1);

  std::vector<Vec3> corners;
  ASSERT_EQ(nav.find_path({-25.f, 0.f, 0.f}, {-15.f, 0.f, 0.f}, corners), PathStatus::Complete);
  EXPECT_EQ(corners.size(), 2u) << "straight over the step";
  const auto p = nav.nearest_point({-20.f, 0.5f, 0.f});
  ASSERT_TRUE(p);
  // The accepted range starts at 0.05, so an answer on the bare ground at 0 would fail.
  EXPECT_NEAR(p->y, 0.3f, 0.25f);

  ASSERT_EQ(nav.find_path({5.f, 0.f, 0.f}, {21.f, 2.f, 0.f}, corners), PathStatus::Complete);
  EXPECT_NEAR(corners.back().y, 2.f, 0.25f);
}

// ---------------------------------------------------------------------------

using NavRebuild = NavFixture;

TEST_F(NavRebuild, FirstFrameAfterASceneLoadBuilds) {
  register_test_components();
  ASSERT_TRUE(w.load(R"(
objects:
  - name: Wall
    position: [0, 1.5, 0]
    components: [{type: BoxCollider, size: [10, 3, 0.5]}]
)").empty());
  // Loading alone builds nothing; the mesh waits for the next frame.
  EXPECT_EQ(nav.build_count(), 0u);
  w.frames(1);
  EXPECT_EQ(nav.build_count(), 1u);
  EXPECT_TRUE(nav.has_mesh());
  w.frames(30);
  EXPECT_EQ(nav.build_count(), 1u) << "nothing changed: no rebuild";
}

TEST_F(NavRebuild, ChangesToTheStaticBoxesRebuildAtTheNextFrame) {
  box("Post", 12.f, 12.f, {1.f, 1.f, 1.f});
  engine::BoxCollider& w_box = wall();
  // Inactive for the first build, so the first path is straight and the wall's later arrival shows
  // as a bend.
  w_box.game_object().set_active(false);
  std::vector<Vec3> corners;
  const Vec3 from(0.f, 0.f, -5.f), to(0.f, 0.f, 5.f);
  w.frames(1);
  ASSERT_EQ(nav.find_path(from, to, corners), PathStatus::Complete);
  EXPECT_EQ(corners.size(), 2u);
  // Later counts are taken relative to this one, whatever the setup has built so far.
  const uint32_t builds = nav.build_count();

  w_box.game_object().set_active(true);
  w.frames(1);
  EXPECT_EQ(nav.build_count(), builds + 1);
  ASSERT_EQ(nav.find_path(from, to, corners), PathStatus::Complete);
  EXPECT_GT(corners.size(), 2u);

  w.world.destroy(w_box.game_object());
  // No frame runs between the destroy and this query, yet the path is straight again and the
  // counter below has gone up once more.
  ASSERT_EQ(nav.find_path(from, to, corners), PathStatus::Complete) << "a destroy is seen at once";
  EXPECT_EQ(corners.size(), 2u);
  EXPECT_EQ(nav.build_count(), builds + 2);
}

// With the ground plane off and no boxes there is no surface, and the queries must say so with
// None and an empty optional.
TEST_F(NavRebuild, NothingToWalkOnMeansNoMesh) {
  engine::NavSettings no_ground;
  no_ground.ground_plane = false;
  nav.set_settings(no_ground);
  w.frames(1);
  EXPECT_FALSE(nav.has_mesh());
  std::vector<Vec3> corners;
  EXPECT_EQ(nav.find_path({0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, corners), PathStatus::None);
  EXPECT_FALSE(nav.nearest_point({0.f, 0.f, 0.f}));
}

TEST_F(NavRebuild, ThreadCountDoesNotChangeTheMesh) {
  wall();
  box("Tower", 20.f, 0.f, {6.f, 10.f, 6.f});
  box("Shed", -12.f, 9.f, {4.f, 3.f, 7.f}).game_object().set_euler_angles({0.f, 30.f, 0.f});
  std::vector<std::vector<Vec3>> paths;
  for (int threads : {1, 3}) {
    engine::NavSettings s;
    s.tile_size_cells = 32;  // many tiles
    s.build_threads = threads;
    nav.set_settings(s);
    // Called directly, without a frame, so each pass queries a mesh made with the settings just
    // given.
    ASSERT_TRUE(nav.build(w.world));
    paths.emplace_back();
    ASSERT_EQ(nav.find_path({-20.f, 0.f, 12.f}, {20.f, 0.f, -8.f}, paths.back()), PathStatus::Complete);
  }
  // Exact equality of floats: one thread and three may not differ by even a rounding.
  EXPECT_EQ(paths[0], paths[1]);
  // With a single tile the threads would have nothing to share, and the comparison would show
  // little.
  EXPECT_GT(nav.last_build().tiles, 4);
}

}  // namespace
}  // namespace rh_test
