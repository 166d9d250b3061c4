// The stunt courses and cars as the shipped content holds them, level by
// level through the real scene: each course leaves from the base's exit
// and its line runs through the level's finish, which stands on the
// course's finish deck with room for the parked car; every checkpoint is a
// place on the line the car can be put back on, facing along it; the start
// of each level kind is where its robot or car is (the start pad of a
// diving level, the zones of the three cars on offer where the stunt
// manager puts them); every car and robot start stands on the base. The
// cars in play rest on their wheels at the height their looks are drawn
// for, and the hero figure on each has the "Magic" move and a celebration
// for each "Random" 1 to 4.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/control/car_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/stunts/hero_stunt.h"
#include "game/stunts/stunt_game_manager.h"
#include "tests/game/hud/hud_world.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using game::StuntGameManager;
using rh_test::HudWorld;

constexpr float kOnLineM = 1.5f;  // a checkpoint this near the line counts as on it

StuntGameManager& start_level(HudWorld& w, int level, int car = 0) {
  w.choose(3, level);
  w.set("CurrentStuntCar", car);
  w.start();
  return *StuntGameManager::instance;
}

// The course's driving line, in world space.
std::vector<Vec3> line_of(const GameObject& course) {
  std::vector<Vec3> points;
  if (const GameObject* line = course.find_child("DrivingLine"))
    for (const GameObject* p : line->children()) points.push_back(p->position());
  return points;
}

// The distance from `p` to the line, and the line's direction there.
float distance_to_line(const std::vector<Vec3>& line, const Vec3& p, Vec3* direction = nullptr) {
  float best = 1e9f;
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    const Vec3 ab = line[i + 1] - line[i];
    const float t = glm::clamp(glm::dot(p - line[i], ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.f, 1.f);
    const float d = glm::distance(line[i] + ab * t, p);
    if (d < best) {
      best = d;
      if (direction) *direction = glm::normalize(ab);
    }
  }
  return best;
}

// Whether a solid static box of the world holds up a car put at `p`: its
// top within `below_m` under the point.
bool stands_on_something(const engine::World& world, const Vec3& p, float below_m = 0.8f) {
  bool found = false;
  world.for_each_object([&](GameObject& o) {
    if (found || !o.active_in_hierarchy()) return;
    for (const auto& c : o.components()) {
      auto* box = dynamic_cast<engine::BoxCollider*>(c.get());
      if (!box || box->is_trigger || !box->is_live() || box->attached_body()) continue;
      Vec3 lo, hi;
      if (!engine::collider_world_bounds(*box, lo, hi)) continue;
      if (p.x > lo.x && p.x < hi.x && p.z > lo.z && p.z < hi.z && hi.y <= p.y + 0.05f && hi.y >= p.y - below_m)
        found = true;
    }
  });
  return found;
}

std::vector<GameObject*> tagged_in(GameObject& course, const std::string& tag) {
  std::vector<GameObject*> found;
  std::vector<GameObject*> open{&course};
  while (!open.empty()) {
    GameObject* o = open.back();
    open.pop_back();
    if (o->compare_tag(tag)) found.push_back(o);
    for (GameObject* child : o->children()) open.push_back(child);
  }
  return found;
}

float flat_distance(const Vec3& a, const Vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// ---------------------------------------------------------------------------
// The courses

class StuntCourse : public testing::TestWithParam<int> {
 protected:
  HudWorld w{false};
};

TEST_P(StuntCourse, RunsFromTheBaseThroughItsFinish) {
  const int level = GetParam();
  StuntGameManager& m = start_level(w, level);
  ASSERT_TRUE(m.lvl);
  const std::vector<Vec3> line = line_of(*m.lvl);
  ASSERT_GE(line.size(), 3u) << "Level" << level << " has no DrivingLine";
  EXPECT_LT(flat_distance(line.front(), Vec3(0.f, 40.f, 0.f)), 10.f) << "the line starts off the base's exit";

  GameObject& finish = *m.endPointPos[level];
  EXPECT_LT(distance_to_line(line, finish.position() + Vec3(0, 0.5f, 0)), kOnLineM) << "the finish is off the line";
  const Vec3 parked = finish.position() + finish.forward() * 22.f;  // EndCarPos of the finish
  EXPECT_LT(distance_to_line(line, parked + Vec3(0, 0.5f, 0)), kOnLineM) << "the line ends before the parked car";
  EXPECT_TRUE(stands_on_something(w.world, finish.position())) << "no deck under the finish";
  EXPECT_TRUE(stands_on_something(w.world, parked)) << "no deck where the car is parked";
}

TEST_P(StuntCourse, PutsTheCarBackOnTheLineAtEachCheckpoint) {
  const int level = GetParam();
  StuntGameManager& m = start_level(w, level);
  const std::vector<Vec3> line = line_of(*m.lvl);
  const std::vector<GameObject*> checkpoints = tagged_in(*m.lvl, "RespawnPosition");
  EXPECT_FALSE(checkpoints.empty());
  for (GameObject* c : checkpoints) {
    Vec3 along(0.f);
    EXPECT_LT(distance_to_line(line, c->position() + Vec3(0, 0.1f, 0), &along), kOnLineM) << c->name();
    EXPECT_GT(glm::dot(c->forward(), along), 0.9f) << c->name() << " faces off the line";
    EXPECT_TRUE(stands_on_something(w.world, c->position())) << c->name() << " is over nothing";
  }
  EXPECT_FALSE(tagged_in(*m.lvl, "HeroStunt").empty()) << "no stunt spot";
}

TEST_P(StuntCourse, HasTheStartOfItsKind) {
  const int level = GetParam();
  StuntGameManager& m = start_level(w, level);
  const std::string kind = m.kind_of(level);
  const std::vector<GameObject*> pads = tagged_in(*m.lvl, "start_stunt");
  EXPECT_EQ(pads.size(), kind == StuntGameManager::kDiving ? 1u : 0u);
  for (GameObject* pad : pads) EXPECT_TRUE(stands_on_something(w.world, pad->position())) << "the pad floats";

  const char* zones[] = {"DrivingCar", "DrivingCar2", "DrivingCar3"};
  if (kind != StuntGameManager::kCarChoice) {
    for (const char* tag : zones) EXPECT_TRUE(tagged_in(*m.lvl, tag).empty()) << tag;
    return;
  }
  // The zones stand by the three cars the manager has put out.
  GameObject* cars[] = {m.mainCar.get(), m.drivingCar2.get(), m.drivingCar3.get()};
  for (int k = 0; k < 3; ++k) {
    const std::vector<GameObject*> zone = tagged_in(*m.lvl, zones[k]);
    ASSERT_EQ(zone.size(), 1u) << zones[k];
    ASSERT_TRUE(cars[k]) << zones[k];
    EXPECT_LT(flat_distance(zone[0]->position(), cars[k]->position()), 1.f) << zones[k];
  }
}

TEST_P(StuntCourse, StartsItsCarAndRobotOnTheBase) {
  const int level = GetParam();
  StuntGameManager& m = start_level(w, level);
  EXPECT_TRUE(stands_on_something(w.world, m.carPos[level]->position())) << "carPos " << level;
  EXPECT_TRUE(stands_on_something(w.world, m.roboPos[0]->position()));
  if (const game::CarChoiceCars* choice = m.choice_of(level)) {
    EXPECT_TRUE(stands_on_something(w.world, m.carPos[choice->car2Spot]->position()));
    EXPECT_TRUE(stands_on_something(w.world, m.carPos[choice->car3Spot]->position()));
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, StuntCourse, testing::Range(0, 15),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

// ---------------------------------------------------------------------------
// The cars

class StuntCarInPlay : public testing::TestWithParam<int> {};

// Level 2 starts straight in the car picked; on the flat launch lane the car
// settles on its springs.
TEST_P(StuntCarInPlay, RestsOnItsWheelsAtTheHeightOfItsLook) {
  const int car = GetParam();
  HudWorld w;
  StuntGameManager& m = start_level(w, 2, car);
  GameObject& body = *m.mainCar;
  EXPECT_TRUE(body.compare_tag("Player"));
  const float ground = m.carPos[2]->position().y - 0.05f;  // the marker stands 5 cm over the base
  w.game_seconds(2.0);
  auto& controller = *body.get_component<engine::CarController>();
  EXPECT_EQ(controller.report().wheels_on_ground, 4);
  EXPECT_NEAR(body.position().y, ground, 0.12f) << "the wheels of the look float or sink";
  EXPECT_GT(body.up().y, 0.99f);
  auto& box = *body.get_component<engine::BoxCollider>();
  Vec3 lo, hi;
  ASSERT_TRUE(engine::collider_world_bounds(box, lo, hi));
  EXPECT_GT(lo.y, ground + 0.15f) << "the chassis scrapes the ground";
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

// The figure rides until a stunt spot's "Magic" or a finish's "Random" 1..4
// moves it, each to a move of its own.
TEST_P(StuntCarInPlay, HasTheHerosMoves) {
  const int car = GetParam();
  HudWorld w(false);
  StuntGameManager& m = start_level(w, 2, car);
  auto& stunt = *m.mainCar->get_component<game::HeroStunt>();
  ASSERT_TRUE(stunt.hero && stunt.startPos && stunt.targetPos);
  EXPECT_GT(stunt.targetPos->position().y, stunt.startPos->position().y);
  GameObject& figure = *stunt.hero;
  figure.set_active(true);
  auto& animator = *figure.get_component<engine::Animator>();
  w.frames(2);
  const std::string riding = animator.current_state();
  animator.set_bool("Magic", true);
  w.frames(30);
  std::set<std::string> moves{animator.current_state()};
  EXPECT_NE(animator.current_state(), riding) << "no Magic move";
  animator.set_bool("Magic", false);
  for (int random = 1; random <= 4; ++random) {
    animator.set_integer("Random", random);
    w.frames(30);
    moves.insert(animator.current_state());
  }
  EXPECT_EQ(moves.size(), 5u) << "Magic and the four celebrations are not five moves";
  EXPECT_EQ(moves.count(riding), 0u);
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

INSTANTIATE_TEST_SUITE_P(Cars, StuntCarInPlay, testing::Range(0, 12),
                         [](const auto& info) { return "Car" + std::to_string(info.param); });

}  // namespace
