// The stunt levels as the shipped gameplay scene holds them: every level
// opens without a problem with its own time limit, level 2 never shows the
// robot, the extra cars of levels 1, 4 and 8, and the respawn point after
// picking a car and after a checkpoint of the course. Contacts are made by
// hand; nothing is simulated. Until the scene has its stunt manager these
// are skipped.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/hud/timer_script.h"
#include "game/stunts/stunt_game_manager.h"
#include "tests/game/hud/hud_world.h"
#include "tests/game/stunts/extra_cars_cases.h"
#include "tests/support/rescue_fixture.h"
#include "tests/support/test_world.h"

namespace {

using game::StuntGameManager;
using rh_test::HudWorld;
using rh_test::same_place;

// The shipped scene on a stunt level, with stunt car `car` picked in the menu.
void start_stunt_level(HudWorld& w, int level, int car) {
  w.choose(3, level);
  w.set("CurrentStuntCar", car);
  w.start();
}

StuntGameManager& stunt(HudWorld&) { return *StuntGameManager::instance; }

bool scene_has_stunt_manager() {
  HudWorld w(false);
  w.load();
  bool found = false;
  w.world.for_each_object([&](engine::GameObject& o) { found = found || o.get_component<StuntGameManager>(); });
  return found;
}

#define SKIP_WITHOUT_STUNT_MANAGER()                                                     \
  do {                                                                                   \
    static const bool has_manager = scene_has_stunt_manager();                           \
    if (!has_manager) GTEST_SKIP() << "the shipped gameplay scene has no stunt manager"; \
  } while (0)

// Makes the contact and steps until the physics has delivered its enter.
void touch(HudWorld& w, engine::GameObject& mover, engine::GameObject& zone) {
  auto collider = [](engine::GameObject& o) -> engine::Collider& {
    if (auto* c = o.get_component<engine::Collider>()) return *c;
    return o.add_component<engine::BoxCollider>();
  };
  w.systems.physics().begin_contact(collider(mover), collider(zone));
  const double made = w.world.time().game_time;
  while (w.world.time().game_time < made + 0.02 + 1e-6) w.world.step_frame(HudWorld::kFrame);
}

// ---------------------------------------------------------------------------

class ShippedStuntLevel : public testing::TestWithParam<int> {};

TEST_P(ShippedStuntLevel, OpensWithItsOwnLimitAndNoProblem) {
  SKIP_WITHOUT_STUNT_MANAGER();
  HudWorld w(false);
  start_stunt_level(w, GetParam(), 0);
  StuntGameManager& m = stunt(w);
  EXPECT_EQ(m.currentLevel, GetParam());
  ASSERT_TRUE(m.lvl) << "the course Level" << GetParam();
  EXPECT_GT(m.time[GetParam()], 0.f);
  EXPECT_NEAR(w.timer().timeCount, m.time[GetParam()] - HudWorld::kFrame, 1e-3f);
  w.game_seconds(10.0);
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedStuntLevel, testing::Range(0, 15),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

TEST(ShippedStuntLevel2, NeverActivatesTheRobot) {
  SKIP_WITHOUT_STUNT_MANAGER();
  HudWorld w(false);
  w.choose(3, 2);
  w.set("CurrentStuntCar", 5);
  w.load();
  bool robot_seen = false;
  for (int frame = 0; frame < 600 && !robot_seen; ++frame) {
    w.world.step_frame(HudWorld::kFrame);
    robot_seen = stunt(w).robot->active_in_hierarchy();
  }
  EXPECT_FALSE(robot_seen);
  EXPECT_EQ(stunt(w).mainCar.get(), stunt(w).cars[5].get());
  EXPECT_TRUE(stunt(w).mainCar->active_in_hierarchy());
  for (const auto& controls : stunt(w).carControlles) EXPECT_TRUE(controls->active_in_hierarchy());
}

class ShippedStuntExtraCars : public testing::TestWithParam<ExtraCarsCase> {};

TEST_P(ShippedStuntExtraCars, OffersTwoOtherCarsBesideThePickedOne) {
  SKIP_WITHOUT_STUNT_MANAGER();
  const ExtraCarsCase& c = GetParam();
  HudWorld w(false);
  start_stunt_level(w, c.level, c.picked);
  StuntGameManager& m = stunt(w);
  EXPECT_EQ(m.mainCar.get(), m.cars[c.picked].get());
  EXPECT_EQ(m.drivingCar2.get(), m.cars[c.car2].get());
  EXPECT_EQ(m.drivingCar3.get(), m.cars[c.car3].get());
  EXPECT_TRUE(same_place(*m.drivingCar2, *m.carPos[15]));
  EXPECT_TRUE(same_place(*m.drivingCar3, *m.carPos[c.car3_spot]));
  const std::set<engine::GameObject*> ready{m.mainCar.get(), m.drivingCar2.get(), m.drivingCar3.get()};
  EXPECT_EQ(ready.size(), 3u);
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

INSTANTIATE_TEST_SUITE_P(, ShippedStuntExtraCars, testing::ValuesIn(kExtraCars), rh_test::CaseName{});

// Level 4: the robot picks drivingCar3; respawning puts it on carPos[1]
// until it passes a checkpoint of the course.
TEST(ShippedStuntRespawn, Level4DrivingCar3UntilACheckpoint) {
  SKIP_WITHOUT_STUNT_MANAGER();
  HudWorld w(false);
  start_stunt_level(w, 4, 0);
  StuntGameManager& m = stunt(w);
  engine::GameObject* zone = w.world.find_with_tag("DrivingCar3");
  ASSERT_NE(zone, nullptr) << "no live zone tagged DrivingCar3 on level 4";
  touch(w, *m.robot, *zone);
  w.game_seconds(0.5);
  ASSERT_EQ(m.mainCar.get(), m.cars[4].get());
  EXPECT_FALSE(m.robot->active_in_hierarchy());

  engine::GameObject& car = *m.mainCar;
  car.set_position(car.position() + engine::Vec3(30.f, 5.f, 60.f));
  m.RespawnVehicle();
  EXPECT_TRUE(same_place(car, *m.carPos[1]));

  engine::GameObject* checkpoint = w.world.find_with_tag("RespawnPosition");
  ASSERT_NE(checkpoint, nullptr) << "level 4's course has no checkpoint";
  touch(w, car, *checkpoint);
  EXPECT_FALSE(checkpoint->active_self());
  m.RespawnVehicle();
  EXPECT_TRUE(same_place(car, *checkpoint));
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

}  // namespace
