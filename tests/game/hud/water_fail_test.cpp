// Water fails a level: the hero meeting the river through the
// physics contacts stops the timer at once and opens the fail panel 0.5 s
// later, once.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/physics/collider.h"
#include "game/rescue/kx_game_manager.h"
#include "tests/game/hud/hud_world.h"
#include "tests/support/test_world.h"

namespace {

using rh_test::HudWorld;

// Table cases print as their names in failure messages.
template <class Case>
  requires requires(const Case& c) { c.name; }
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

int fail_events(const HudWorld& w) {
  int count = 0;
  for (const std::string& e : w.events_since_start()) count += e.rfind("Fail_", 0) == 0;
  return count;
}

struct WaterCase {
  std::string name;
  std::string tag;  // of the volume the hero meets
  bool fails;
};

class HudWater : public testing::TestWithParam<WaterCase> {
 protected:
  void SetUp() override {
    w.choose(1, 3);
    w.start();
    w.manager().GamePlay();  // City 3 is played on foot
    ASSERT_TRUE(w.active("Hero"));
    w.object("River").set_tag(GetParam().tag);
  }

  // Makes the contact and steps until the physics has delivered it.
  void enter_river() {
    w.systems.physics().begin_contact(w.collider("Hero"), w.collider("River"));
    const double made = w.world.time().game_time;
    while (w.world.time().game_time < made + 0.02 + 1e-6) w.frames(1);
    ASSERT_TRUE(w.systems.physics().touching(w.collider("Hero"), w.collider("River")));
    entered = w.world.time().game_time;
  }
  void leave_river() {
    w.systems.physics().end_contact(w.collider("Hero"), w.collider("River"));
    w.frames(2);
  }
  // Steps until `seconds` of game time have passed since the contact.
  void until(double seconds) {
    while (w.world.time().game_time < entered + seconds) w.frames(1);
  }

  HudWorld w;
  double entered = 0.0;
};

TEST_P(HudWater, FailsHalfASecondAfterEnteringWaterOnce) {
  const bool fails = GetParam().fails;
  enter_river();
  EXPECT_EQ(w.manager().TimeCount, !fails) << "the timer stops at once";
  until(0.4);
  EXPECT_FALSE(w.active("Canvas/Fail_Pannel"));
  EXPECT_EQ(fail_events(w), 0);

  until(0.6);
  EXPECT_EQ(w.active("Canvas/Fail_Pannel"), fails);
  EXPECT_EQ(fail_events(w), fails ? 1 : 0);

  // In and out of the water again: the level has failed already.
  leave_river();
  enter_river();
  until(2.0);
  EXPECT_EQ(fail_events(w), fails ? 1 : 0);
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

INSTANTIATE_TEST_SUITE_P(, HudWater,
                         testing::Values(WaterCase{"Water", "Water", true},
                                         WaterCase{"Untagged", "Untagged", false},
                                         WaterCase{"Vehicle", "Vehicle", false}),
                         rh_test::CaseName{});

// Leaving the water again before the panel opens does not call the fail off.
TEST(HudWaterLeftAtOnce, StillFails) {
  HudWorld w;
  w.choose(1, 6);
  w.start();
  w.manager().GamePlay();
  engine::PhysicsWorld& physics = w.systems.physics();
  physics.begin_contact(w.collider("Hero"), w.collider("River"));
  w.frames(3);
  physics.end_contact(w.collider("Hero"), w.collider("River"));
  ASSERT_FALSE(w.manager().TimeCount);
  w.game_seconds(1.0);
  EXPECT_TRUE(w.active("Canvas/Fail_Pannel"));
  EXPECT_EQ(fail_events(w), 1);
}

}  // namespace
