// Moments of the shipped rescue levels reached by playing them: the autoplay
// bot plays with the real physics making every contact, and the test looks
// at the world at the moment in question. What these check once slipped past
// tests that built the situation by hand.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/control/character_controller.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/touch_controls.h"
#include "game/autoplay/autoplayer.h"
#include "game/autoplay/foot_steering.h"
#include "game/hero/robot_controller.h"
#include "game/rescue/kx_game_manager.h"
#include "tests/game/hud/hud_world.h"

namespace rh_test {
namespace {

constexpr double kLimitS = 600.0;  // game seconds

class PlayedLevel {
 public:
  PlayedLevel(int mode, int level) {
    w.choose(mode, level);
    w.start();
  }

  // The bot plays frame by frame until `reached` holds; false when an
  // outcome panel shows first or the time runs out.
  bool play_until(const std::function<bool()>& reached) {
    while (!reached()) {
      if (bot.outcome() != game::Outcome::Playing || w.world.time().game_time > kLimitS) return false;
      bot.act();
      w.frames(1);
    }
    return true;
  }
  void play_for(double game_seconds) {
    const double until = w.world.time().game_time + game_seconds;
    play_until([&] { return w.world.time().game_time >= until; });
  }
  std::string played() const {
    std::string all;
    for (const std::string& line : lines) all += "\n  " + line;
    return all;
  }
  game::KX_GameManager& manager() { return w.manager(); }

  HudWorld w{true};
  std::vector<std::string> lines;
  game::Autoplayer bot{w.world, [this](const std::string& line) { lines.push_back(line); }};
};

// Jungle 5 and 7 end on foot: entering the drop zone shows the animal's
// family (the record's Objects[0]) and locks the controls, and the complete
// panel follows 3.5 s later.
class FamilyFinish : public testing::TestWithParam<int> {};

TEST_P(FamilyFinish, TheFamilyShowsAndTheControlsLockInTheDropZone) {
  PlayedLevel p(2, GetParam());
  engine::GameObject& family = *p.manager().current_level().Objects[0];
  ASSERT_FALSE(family.active_in_hierarchy());
  bool zone_seen = false;
  ASSERT_TRUE(p.play_until([&] {
    const bool zone = p.w.world.find_with_tag("DropCollider") != nullptr;
    const bool entered = zone_seen && !zone;  // the hero's entry removes it
    zone_seen = zone_seen || zone;
    return entered;
  })) << p.played();

  EXPECT_TRUE(family.active_in_hierarchy());
  EXPECT_FALSE(p.w.active("Canvas/PlayerCanvas"));
  auto* stick = p.w.object("Canvas/PlayerCanvas/Joystick").get_component<engine::OnScreenJoystick>();
  ASSERT_NE(stick, nullptr);
  EXPECT_FALSE(stick->binding_enabled());
  EXPECT_FALSE(p.w.active("Canvas/Complete_Pannel"));

  const double entered_at = p.w.world.time().game_time;
  ASSERT_TRUE(p.play_until([&] { return p.w.active("Canvas/Complete_Pannel"); }) ||
              p.w.active("Canvas/Complete_Pannel"))
      << p.played();
  EXPECT_NEAR(p.w.world.time().game_time - entered_at, 3.5, 0.05);
  EXPECT_TRUE(family.active_in_hierarchy());
  for (const std::string& e : p.w.errors()) ADD_FAILURE() << e;
}

INSTANTIATE_TEST_SUITE_P(, FamilyFinish, testing::Values(5, 7),
                         [](const testing::TestParamInfo<int>& info) { return "Jungle" + std::to_string(info.param); });

// "Drop the instrument": the extinguisher leaves the hero's hand and comes to
// rest on the ground where he stood, while he walks on.
struct DropCase {
  const char* name;
  int level;       // City
  int drop_step;   // the step whose beginning drops it
};

class DroppedInstrument : public testing::TestWithParam<DropCase> {};

TEST_P(DroppedInstrument, RestsOnTheGroundWhereTheHeroStood) {
  const DropCase& c = GetParam();
  PlayedLevel p(1, c.level);
  ASSERT_TRUE(p.play_until([&] { return p.manager().WorkingCount >= c.drop_step; })) << p.played();
  engine::GameObject& tool =
      *engine::require_component<game::RobotController>(p.manager().Player).Instruments[p.manager().InstrumentCount];
  const engine::Vec3 dropped_at = p.manager().Player->position();

  p.play_for(3.0);

  const engine::Vec3 at = tool.position();
  EXPECT_GT(at.y, -0.05f) << "under the road";
  EXPECT_LT(at.y, 1.f) << "still in the air";
  EXPECT_LT(game::flat_distance(at, dropped_at), 2.5f);
  auto* body = tool.get_component<engine::Rigidbody>();
  ASSERT_NE(body, nullptr);
  EXPECT_LT(glm::length(body->velocity), 0.2f) << "still moving";
  for (const std::string& e : p.w.errors()) ADD_FAILURE() << e;
}

INSTANTIATE_TEST_SUITE_P(, DroppedInstrument,
                         testing::Values(DropCase{"City2AfterTheSecondFire", 2, 9}, DropCase{"City5AfterTheFire", 5, 6}),
                         [](const testing::TestParamInfo<DropCase>& info) { return std::string(info.param.name); });

// Water fails a level: on Jungle 9 the hero, on foot at the casualty, walks
// west into the river instead of to the working point.
TEST(WaterFail, WalkingIntoTheRiverFailsTheLevel) {
  PlayedLevel p(2, 9);
  ASSERT_TRUE(p.play_until([&] {
    return p.manager().WorkingCount >= 1 && p.w.active("Canvas/PlayerCanvas") && p.w.active("Hero");
  })) << p.played();
  ASSERT_TRUE(p.manager().TimeCount);
  engine::GameObject& river = p.w.object("River");
  auto& hero = engine::require_component<engine::CharacterController>(p.manager().Player);
  auto* nav = p.w.world.system<engine::NavigationSystem>();
  // Away from the working point first (entering it would hold the hero
  // there), then west into the middle of the river.
  const engine::Vec3 start = p.manager().Player->position();
  const std::vector<engine::Vec3> route{start + engine::Vec3(0.f, 0.f, 8.f),
                                        engine::Vec3(river.position().x, 0.f, start.z + 8.f)};

  game::FootSteering walk;
  walk.start_over(p.w.world.time().game_time);
  size_t leg = 0;
  const double give_up = p.w.world.time().game_time + 60.0;
  while (!p.w.active("Canvas/Fail_Pannel") && p.w.world.time().game_time < give_up) {
    if (leg + 1 < route.size() && game::flat_distance(p.manager().Player->position(), route[leg]) < 1.f) ++leg;
    walk.steer(hero, nav, route[leg], p.w.world.time().game_time);
    p.w.frames(1);
  }
  EXPECT_TRUE(p.w.active("Canvas/Fail_Pannel")) << "the hero stands at " << p.manager().Player->position().x << ", "
                                               << p.manager().Player->position().z;
  EXPECT_FALSE(p.manager().TimeCount);
  EXPECT_FALSE(p.w.active("Canvas/Complete_Pannel"));
  for (const std::string& e : p.w.errors()) ADD_FAILURE() << e;
}

}  // namespace
}  // namespace rh_test
