// The autoplay bot in Stunt mode, in the shipped gameplay scene with the
// real physics: it lands and runs to the start pad or walks to the car
// picked in the menu, drives the course, and when the car is knocked off
// the course or onto its back it taps the respawn button and still reaches
// the complete panel. The driving line's geometry (StuntLine) on small
// made-up lines.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/rigidbody.h"
#include "game/autoplay/autoplayer.h"
#include "game/autoplay/stunt_line.h"
#include "game/stunts/stunt_game_manager.h"
#include "tests/game/autoplay/progress_lines.h"
#include "tests/game/hud/hud_world.h"

namespace rh_test {
namespace {

using engine::Vec3;
using game::LinePlace;
using game::StuntLine;

constexpr double kLimitS = 200.0;  // game seconds

// ---------------------------------------------------------------------------
// StuntLine

TEST(StuntLine, FindsThePlaceNearestAndMovesOnAlongIt) {
  const StuntLine line({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}});
  EXPECT_FLOAT_EQ(line.length(), 20.f);
  const LinePlace middle = line.nearest({1, 0, 5});
  EXPECT_EQ(middle.segment, 0u);
  EXPECT_FLOAT_EQ(middle.t, 0.5f);
  EXPECT_FLOAT_EQ(line.distance_at(middle), 5.f);
  const Vec3 on = line.ahead(middle, 8.f);  // round the corner
  EXPECT_NEAR(on.x, 3.f, 1e-4f);
  EXPECT_NEAR(on.z, 10.f, 1e-4f);
  EXPECT_EQ(line.ahead(middle, 100.f), Vec3(10, 0, 10)) << "past the end: the last point";
}

// While driving the place is looked for near the last one: a line that
// comes back past itself (a loop's way out beside its way in) does not
// send the car back to its start.
TEST(StuntLine, LooksNearTheLastPlaceWhileDriving) {
  const StuntLine line({{0, 0, 0}, {0, 0, 10}, {0, 10, 10}, {0, 10, 0}, {0, 2, 0.5f}, {0, 0, 20}});
  const LinePlace late{4, 0.f};
  const Vec3 beside_the_start{0, 0.4f, 0.4f};
  EXPECT_EQ(line.nearest(beside_the_start).segment, 0u);
  EXPECT_GE(line.nearest_after(late, beside_the_start).segment, 3u);
}

TEST(StuntLine, SlowsForTurnsAheadButNotForLoops) {
  // A quarter circle of radius 32 after 100 m of straight.
  std::vector<Vec3> turn{{0, 0, -100}};
  for (int k = 0; k <= 9; ++k) {
    const float a = glm::radians(10.f * k);
    turn.push_back({32.f - 32.f * std::cos(a), 0.f, 32.f * std::sin(a)});
  }
  const StuntLine flat(turn);
  EXPECT_NEAR(flat.turn_radius(5), 32.f, 0.5f);
  const float corner = std::sqrt(StuntLine::kLateralGs * 9.81f * 32.f);
  const float at_the_corner = flat.speed_limit(LinePlace{1, 0.5f}, 200.f, 6.f);
  const float far_off = flat.speed_limit(LinePlace{0, 0.f}, 200.f, 6.f);
  EXPECT_NEAR(at_the_corner, corner, 1.f);
  EXPECT_NEAR(far_off, std::sqrt(corner * corner + 2.f * 6.f * 100.f), 1.f) << "braking room before the turn";
  EXPECT_GT(flat.speed_limit(LinePlace{0, 0.f}, 50.f, 6.f), 1e3f) << "beyond the horizon: no limit";

  // The same bend stood on end is a loop: nobody slides off sideways.
  std::vector<Vec3> loop;
  for (const Vec3& p : turn) loop.push_back({0.f, p.x, p.z});
  EXPECT_GT(StuntLine(loop).speed_limit(LinePlace{1, 0.5f}, 200.f, 6.f), 1e3f);
}

// ---------------------------------------------------------------------------
// Whole levels

struct StuntBotCase {
  const char* name;
  int level;
  int car;                          // CurrentStuntCar
  double knock_at_s;                // game seconds into the drive; < 0: no knock
  bool onto_its_back;               // the knock flips the car; else it throws it off the course
  std::vector<std::string> phases;  // progress lines that must show, in this order (a part of each)
};
void PrintTo(const StuntBotCase& c, std::ostream* out) { *out << c.name; }

class AutoplayStunt : public testing::TestWithParam<StuntBotCase> {
 protected:
  HudWorld w{true};
  std::vector<std::string> lines;
};

TEST_P(AutoplayStunt, ReachesTheCompletePanel) {
  const StuntBotCase& c = GetParam();
  w.choose(3, c.level);
  w.set("CurrentStuntCar", c.car);
  w.start();
  game::Autoplayer bot(w.world, [this](const std::string& line) { lines.push_back(line); });
  double driving_since = -1.0;
  bool knocked = false;
  while (bot.outcome() == game::Outcome::Playing && w.world.time().game_time < kLimitS) {
    bot.act();
    w.frames(1);
    const game::StuntGameManager& stunt = *game::StuntGameManager::instance;
    const bool driving = stunt.mainCar && stunt.mainCar->active_in_hierarchy() && !stunt.robot->active_in_hierarchy();
    if (driving && driving_since < 0) driving_since = w.world.time().game_time;
    if (c.knock_at_s < 0 || knocked || driving_since < 0 || w.world.time().game_time < driving_since + c.knock_at_s)
      continue;
    // Something hits the car: up over the side of the course, or over on its roof.
    knocked = true;
    engine::GameObject& car = *stunt.mainCar;
    auto& body = *car.get_component<engine::Rigidbody>();
    body.set_kinematic(true);
    if (c.onto_its_back) {
      const engine::Quat roll = glm::angleAxis(glm::pi<float>(), engine::kForward);
      car.set_position_and_rotation(car.position() + Vec3(0, 1.5f, 0), car.rotation() * roll);
    } else {
      car.set_position(car.position() + car.right() * 12.f);
    }
    body.velocity = Vec3(0.f);
    body.angular_velocity = Vec3(0.f);
    body.set_kinematic(false);
  }
  ASSERT_EQ(bot.outcome(), game::Outcome::Complete) << played(lines);
  EXPECT_EQ(knocked, c.knock_at_s >= 0);

  expect_phases_in_order(lines, c.phases);
  for (const std::string& e : w.errors()) ADD_FAILURE() << e;
}

INSTANTIATE_TEST_SUITE_P(
    , AutoplayStunt,
    testing::Values(
        StuntBotCase{"DivingLevel0", 0, 0, -1, false,
                     {"running to start_stunt", "driving StuntCar00", "the hero rises", "checkpoint Checkpoint"}},
        StuntBotCase{"CarChoiceLevel4WithTheMonsterTruck", 4, 2, -1, false,
                     {"running to DrivingCar", "driving StuntCar02", "checkpoint Checkpoint"}},
        // Thrown off the course before any checkpoint: back to the start.
        StuntBotCase{"Level2ThrownOffTheCourse", 2, 0, 3.0, false,
                     {"driving StuntCar00", "tap respawn (the car fell off", "checkpoint Checkpoint"}},
        // Over on its roof on the long deck after level 0's checkpoint: back to it.
        StuntBotCase{"Level0OnItsBack", 0, 0, 7.0, true,
                     {"checkpoint Checkpoint08", "tap respawn (the car on its back"}}),
    [](const testing::TestParamInfo<StuntBotCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rh_test
