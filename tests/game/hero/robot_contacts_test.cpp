// The robot hero meeting working points, the drop zone, tools and the Vlc
// volume through the physics contacts.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/control/character_controller.h"
#include "engine/ui/text_label.h"
#include "engine/ui/touch_controls.h"
#include "game/hero/robot_controller.h"
#include "game/rescue/working_check.h"
#include "tests/game/hero/hero_world.h"

namespace {

using rh_test::HeroWorld;
using rh_test::same_place;

struct OnFootCase {
  std::string name;
  int level;  // City level played on foot
  bool flying;
};

void PrintTo(const OnFootCase& c, std::ostream* out) { *out << c.name; }

class WorkingPointArrival : public testing::TestWithParam<OnFootCase> {
 protected:
  // The level is chosen before start loads the scene. One working point is asserted because the
  // test takes front() of the list.
  void SetUp() override {
    w.choose_level(1, GetParam().level);
    w.start();
    w.manager().GamePlay();  // on foot: the hero stands at the start, WP0 is placed
    ASSERT_EQ(w.working_points().size(), 1u);
  }
  HeroWorld w;
};

TEST_P(WorkingPointArrival, RunsOnceAndLandsTheHero) {
  engine::GameObject& point = *w.working_points().front();
  // Added by the test so that is_flying can be read. The flying case proves the landing; the
  // walking ones prove that arrival does not start a flight.
  auto& character = w.hero().add_component<engine::CharacterController>();
  character.set_flying(GetParam().flying);
  ASSERT_TRUE(w.object("PlayerCanvas").active_self());
  // A placeholder text, so the later comparison proves that the arrival wrote a new one.
  w.manager().InstructionText->set_text("before");

  w.touch(w.hero_collider(), w.zone_collider("WorkingCollider"));
  EXPECT_TRUE(point.get_component<game::WorkingCheck>()->once);
  EXPECT_FALSE(point.child(0)->active_self()) << "the marker goes";
  EXPECT_FALSE(character.is_flying());
  EXPECT_FALSE(w.object("PlayerCanvas").active_self());
  EXPECT_FALSE(w.joystick().binding_enabled());
  // For these City levels the level is also the catalogue index, so level 3 with WorkingCount 0
  // gives "L3 step 0".
  const std::string arrival_text = "L" + std::to_string(GetParam().level) + " step " +
                                   std::to_string(w.manager().WorkingCount);
  EXPECT_EQ(w.manager().InstructionText->text(), arrival_text) << "the step's arrival ran";
  EXPECT_TRUE(same_place(w.hero(), point)) << "staying inside keeps the hero on the point";

  // Out and in again: the point has had its arrival.
  w.physics.end_contact(w.hero_collider(), w.zone_collider("WorkingCollider"));
  // A frame runs between the end of the contact and the new one. The canvas, binding and text then
  // get values that a second arrival would change.
  w.world.step_frame(HeroWorld::kFrame);
  w.object("PlayerCanvas").set_active(true);
  w.joystick().set_binding_enabled(true);
  w.manager().InstructionText->set_text("after");
  w.touch(w.hero_collider(), w.zone_collider("WorkingCollider"));
  EXPECT_TRUE(w.object("PlayerCanvas").active_self());
  EXPECT_TRUE(w.joystick().binding_enabled());
  EXPECT_EQ(w.manager().InstructionText->text(), "after");
}

const OnFootCase kOnFoot[] = {
    {"City1Walking", 1, false},
    {"City3Flying", 3, true},
    {"City6Walking", 6, false},
};

INSTANTIATE_TEST_SUITE_P(OnFootLevels, WorkingPointArrival, testing::ValuesIn(kOnFoot),
                         [](const auto& info) { return info.param.name; });

// The drop zone on foot: Jungle 5 and 7 lock the controls and complete 3.5 s
// later; every other level completes at once.
struct FinishCase {
  std::string name;
  int mode;
  int level;
  int index;
  bool delayed;
};

void PrintTo(const FinishCase& c, std::ostream* out) { *out << c.name; }

class OnFootFinish : public testing::TestWithParam<FinishCase> {};

TEST_P(OnFootFinish, CompletesTheLevel) {
  const FinishCase& c = GetParam();
  HeroWorld w;
  w.choose_level(c.mode, c.level);
  w.start();
  w.manager().GamePlay();
  ASSERT_EQ(w.manager().LevelCount, c.index);
  // Hero, carried object and canvas are switched on by hand instead of playing the steps.
  // Hospital() comes before the touch because zone_collider throws when no drop zone is live.
  w.hero().set_active(true);
  w.object("Hero/Carried" + std::to_string(c.index)).set_active(true);
  w.object("PlayerCanvas").set_active(true);
  w.manager().Hospital();
  auto* jump = w.object("PlayerCanvas/JumpButton").get_component<engine::OnScreenButton>();
  const int coins = w.read("Coins");

  w.touch(w.hero_collider(), w.zone_collider("DropCollider"));
  // Taken after touch, which has already run a little over 0.02 s, so the wait is counted from
  // slightly after the contact. The checks at 3.4 s and 3.6 s leave 0.1 s on either side of the
  // 3.5 s delay for that and for frame rounding.
  const double entered = w.world.time().game_time;
  EXPECT_EQ(w.world.find_with_tag("DropCollider"), nullptr);
  EXPECT_EQ(w.object("Outcome/Complete").active_self(), !c.delayed);
  EXPECT_EQ(w.joystick().binding_enabled(), !c.delayed);
  EXPECT_EQ(jump->binding_enabled(), !c.delayed);
  // With a delay the carried object is hidden and the controls are unbound at once while
  // completion waits; without one they stay on.
  EXPECT_EQ(w.object("Hero/Carried" + std::to_string(c.index)).active_self(), !c.delayed);

  w.until(entered, 3.4);
  EXPECT_EQ(w.object("Outcome/Complete").active_self(), !c.delayed);
  w.until(entered, 3.6);
  EXPECT_TRUE(w.object("Outcome/Complete").active_self());
  // Read at the end, so it also covers an immediate completion paid a second time during the wait,
  // which would give 3600.
  EXPECT_EQ(w.read("Coins"), coins + 1800) << "completed exactly once";
}

const FinishCase kFinishes[] = {
    {"Jungle5", 2, 5, 15, true},
    {"Jungle7", 2, 7, 17, true},
    {"Jungle6", 2, 6, 16, false},
    {"City1", 1, 1, 1, false},
    {"City3", 1, 3, 3, false},
};

INSTANTIATE_TEST_SUITE_P(Levels, OnFootFinish, testing::ValuesIn(kFinishes),
                         [](const auto& info) { return info.param.name; });

// Volumes the hero stays in.
TEST(HeroStay, CarriesATouchedToolAfterLeavingIt) {
  HeroWorld w;
  w.choose_level(1, 1);
  w.start();
  w.manager().GamePlay();
  engine::GameObject& tool = w.world.create_object("Saw");
  tool.set_tag("Cutter");
  tool.set_position({-3.f, 1.f, 2.f});
  w.touch(w.hero_collider(), HeroWorld::collider_of(tool, true));
  EXPECT_EQ(tool.parent(), &w.hero());
  // Becoming the hero's child must not move the tool, so its world position is compared, not one
  // relative to the hero.
  EXPECT_TRUE(rh_test::near(tool.position(), {-3.f, 1.f, 2.f})) << "it keeps its place in the world";
  w.physics.end_contact(w.hero_collider(), HeroWorld::collider_of(tool, true));
  // Half a second without contact shows that leaving does not undo the parenting.
  w.game_seconds(0.5);
  EXPECT_EQ(tool.parent(), &w.hero());
}

TEST(HeroStay, TheVlcVolumeShowsTheVlcButtonEveryStep) {
  HeroWorld w;
  w.choose_level(1, 1);
  w.start();
  w.manager().GamePlay();
  engine::GameObject& volume = w.world.create_object("Vlc");
  volume.set_tag("VlcCollider");
  engine::GameObject& button = w.object("Hud/Buttons/VlcButton");
  // Hidden before each of the two checks. After the second hiding no new contact is begun, so only
  // the one still running can bring the button back.
  button.set_active(false);
  w.touch(w.hero_collider(), HeroWorld::collider_of(volume, true));
  EXPECT_TRUE(button.active_self());
  button.set_active(false);
  w.game_seconds(0.1);
  EXPECT_TRUE(button.active_self()) << "shown again while the hero stays inside";
}

}  // namespace
