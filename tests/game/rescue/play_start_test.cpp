// Leaving the cut scene (skip) and starting play (GamePlay), on the on-foot
// levels 1, 3, 6 and on vehicle levels, driven through the scene's buttons.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/control/orbit_camera.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "game/hero/kx_flying_car_controller.h"
#include "game/rescue/kx_game_manager.h"
#include "tests/support/rescue_fixture.h"
#include "tests/support/test_world.h"

namespace {

using rh_test::RescueWorld;

// Takes a freshly started level out of its cut scene in two separate ways: by the skip button,
// which leads to the instruction panel, and by that panel's Confirm button, which starts play. The
// fixture starts the level and leaves a timed sequence waiting in the manager, and both tests let
// game time pass at the end to show that it was stopped. What is expected of cameras, canvases,
// hero and ambulance depends on whether the row is an on-foot level.
struct PlayCase {
  std::string name;
  int mode;
  int level;  // within the mode
  int index;  // rescue catalogue index
  bool on_foot;
  int vehicle;  // CurrentVehicle
  friend void PrintTo(const PlayCase& c, std::ostream* os) { *os << c.name; }
};

// Every test gets a new fixture and with it a new world, so the two tests do not build on each
// other: the GamePlay test never presses skip.
class RescuePlayStart : public testing::TestWithParam<PlayCase> {
 protected:
  void SetUp() override {
    const PlayCase& c = GetParam();
    w.choose_level(c.mode, c.level, c.vehicle);
    w.start();
    // A wrong index ends the setup and keeps the test body from running, where record_active would
    // look at another level's record.
    ASSERT_EQ(w.manager().LevelCount, c.index);
    // A timed sequence of the manager still waiting when play starts.
    w.manager().start_sequence(set_after(sequence_resumed, 1.f));
  }

  // The flag is held by reference across the wait, so it has to outlive the sequence; here it is a
  // member of the fixture. The delay is passed by value and is kept with the suspended coroutine.
  // The wait is 1 second and the tests run for 2, so a sequence that was still alive would have
  // set the flag.
  static engine::Sequence set_after(bool& flag, float seconds) {
    co_await engine::wait(seconds);
    flag = true;
  }

  // The path must name an object that has a TextLabel, since the component is used without a null
  // check.
  std::string text_of(const std::string& path) { return w.object(path).get_component<engine::TextLabel>()->text(); }
  // This also needs every parent to be active, whereas record_active below looks only at the
  // object's own flag.
  bool active(const std::string& path) { return w.object(path).active_in_hierarchy(); }
  bool record_active(const std::string& part) { return w.record_part(GetParam().index, part).active_self(); }

  // The guide arrow on `arrow` looks at `target` once a frame has passed.
  static testing::AssertionResult faces(const engine::GameObject& arrow, const engine::GameObject& target) {
    // Both vectors have length 1, so the dot product is the cosine of the angle between them, and
    // 0.9999 allows a little under one degree. If the arrow stood exactly on its target there
    // would be no direction to normalize and the check would fail.
    const engine::Vec3 to = glm::normalize(target.position() - arrow.position());
    if (glm::dot(arrow.forward(), to) > 0.9999f) return testing::AssertionSuccess();
    return testing::AssertionFailure() << arrow.path() << " does not face " << target.path();
  }

  RescueWorld w;
  bool sequence_resumed = false;
};

TEST_P(RescuePlayStart, SkipLeavesTheCutSceneForTheInstructionPanel) {
  const PlayCase& c = GetParam();
  w.click("Hud/SkipButton");

  // The cut scene runs at twice the speed on these levels except index 7, so this shows that skip
  // restores the normal scale.
  EXPECT_FLOAT_EQ(w.world.time_scale(), 1.f);
  EXPECT_EQ(active("PlayerCamera"), c.on_foot);
  EXPECT_EQ(active("VehicleCamera"), !c.on_foot);
  EXPECT_TRUE(active("Hud/InstructionPannel"));
  EXPECT_EQ(text_of("Hud/InstructionText"), "Briefing of level " + std::to_string(c.index));
  EXPECT_FALSE(record_active("CutScene"));
  EXPECT_FALSE(record_active("CallButton"));
  EXPECT_FALSE(active("Hud/SkipButton"));
  // The remainder keeps the neighbour within the 20 records: index 19 checks record 0. It shows
  // that skip hides only the current level's button.
  EXPECT_TRUE(w.record_part((c.index + 1) % 20, "CallButton").active_self()) << "another level's call button";
  // Play has not started yet.
  EXPECT_FALSE(w.manager().TimeCount);
  EXPECT_FALSE(active("VehicleMinimap"));
  EXPECT_FALSE(record_active("GamePlayObject"));
  // The ambulance and the first working point belong to the start of play, so skip must not create
  // them yet.
  EXPECT_EQ(w.world.find_with_tag("Vehicle"), nullptr);
  EXPECT_TRUE(w.working_points().empty());

  w.game_seconds(2.0);
  EXPECT_FALSE(sequence_resumed) << "skip stops the manager's sequences";
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

TEST_P(RescuePlayStart, GamePlayStartsPlay) {
  const PlayCase& c = GetParam();
  game::KX_GameManager& m = w.manager();
  // A cut scene or the call answering shows the instruction panel at the cut-scene speed.
  w.object("Hud/InstructionPannel").set_active(true);
  // Play has to begin from a running clock; the check after the click then expects exactly 1.
  ASSERT_GT(w.world.time_scale(), 0.f);
  w.click("Hud/InstructionPannel/Confirm");

  EXPECT_FLOAT_EQ(w.world.time_scale(), 1.f);
  EXPECT_TRUE(active("VehicleMinimap"));
  EXPECT_FALSE(active("Hud/InstructionPannel"));
  EXPECT_FALSE(record_active("CallButton"));
  EXPECT_TRUE(record_active("GamePlayObject"));
  EXPECT_TRUE(record_active("WayToPick"));
  EXPECT_FALSE(record_active("CutScene"));
  EXPECT_FALSE(active("Hud/SkipButton"));
  EXPECT_TRUE(m.TimeCount);
  EXPECT_FALSE(w.record_part((c.index + 1) % 20, "WayToPick").active_self()) << "another level's route guide";
  // An on-foot level has no drive to the patient and begins at step 1, so index 3 shows "L3 step
  // 1". A vehicle level such as index 2 begins at step 0.
  EXPECT_EQ(text_of("Hud/WorkingText"), "L" + std::to_string(c.index) + " step " + (c.on_foot ? "1" : "0"));
  // Level 0's own button image and music come with play.
  EXPECT_EQ(w.object("Hud/InstrumentButton").get_component<engine::Image>()->sprite.name,
            c.index == 0 ? "InstrumentImg" : "OldInstrumentImg");
  EXPECT_EQ(active("Music/Track0"), c.index == 0);
  // On index 0 this repeats the line above; on the other levels it shows that their own track is
  // active while Track0 stays off.
  EXPECT_EQ(active("Music/Track" + std::to_string(c.index)), true);

  // The same point of the record places the hero on an on-foot level and the ambulance on a
  // vehicle level.
  engine::GameObject& start = w.record_part(c.index, "VehiclePoint");
  if (c.on_foot) {
    EXPECT_TRUE(active("PlayerCamera"));
    EXPECT_TRUE(active("PlayerCanvas"));
    EXPECT_TRUE(active("TouchPad"));
    EXPECT_FALSE(active("VehicleCanvas"));
    EXPECT_TRUE(w.hero().active_self());
    EXPECT_TRUE(rh_test::same_place(w.hero(), start));
    // Stops the test if there is no working point, because front() on an empty list is undefined.
    ASSERT_EQ(w.working_points().size(), 1u);
    engine::GameObject& point = *w.working_points().front();
    EXPECT_TRUE(rh_test::same_place(point, w.record_part(c.index, "WP0")));
    EXPECT_EQ(w.hero_arrow_target(), &point);
    // The counter is one ahead of the point's number: it stands at 1 while the hero is sent to
    // WP0.
    EXPECT_EQ(m.WorkingCount, 1);
    EXPECT_FLOAT_EQ(w.orbit().angleH, -120.f);
    EXPECT_FLOAT_EQ(w.orbit().angleV, -20.f);
    // On foot there is no ambulance and no pick-up zone, so the guide arrow leads to the working
    // point instead.
    EXPECT_EQ(w.world.find_with_tag("Vehicle"), nullptr);
    EXPECT_EQ(w.world.find_with_tag("PickCollider"), nullptr);
    EXPECT_FALSE(m.Ambulance);
    w.world.step_frame(RescueWorld::kFrame);
    EXPECT_TRUE(faces(w.object("Hero/Arrow"), point));
  } else {
    EXPECT_TRUE(active("VehicleCamera"));
    EXPECT_TRUE(active("VehicleCanvas"));
    EXPECT_FALSE(active("PlayerCanvas"));
    EXPECT_FALSE(w.hero().active_self());
    engine::GameObject* ambulance = w.world.find_with_tag("Vehicle");
    ASSERT_NE(ambulance, nullptr);
    // Compares the objects themselves, not their names, so the manager must hold the very
    // ambulance that stands in the scene. The flying switcher is held to the same object below.
    EXPECT_EQ(m.Ambulance.get(), ambulance);
    // The saved vehicle number picks the ambulance: 3 gives "Ambulance3".
    EXPECT_EQ(ambulance->name(), "Ambulance" + std::to_string(c.vehicle));
    EXPECT_TRUE(rh_test::same_place(*ambulance, start));
    engine::GameObject* zone = w.world.find_with_tag("PickCollider");
    ASSERT_NE(zone, nullptr);
    EXPECT_TRUE(rh_test::same_place(*zone, w.record_part(c.index, "PatientPoint")));
    EXPECT_EQ(w.object("FlyingSwitcher").get_component<game::KX_FlyingCarController>()->MianGroundAmbulance.get(),
              ambulance);
    EXPECT_EQ(w.ambulance_arrow_target(), zone);
    // The step counter stays at 0 and no working point exists yet, since the drive to the patient
    // comes first.
    EXPECT_EQ(m.WorkingCount, 0);
    EXPECT_TRUE(w.working_points().empty());
    w.world.step_frame(RescueWorld::kFrame);
    EXPECT_TRUE(faces(*ambulance->find_child("Arrow"), *zone));
  }

  w.game_seconds(2.0);
  EXPECT_FALSE(sequence_resumed) << "GamePlay stops the manager's sequences";
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

// Jungle levels 1, 3 and 6 are vehicle levels although City levels 1, 3 and 6 are played on foot.
// Their indices are 11, 13 and 16, so a check on the level within the mode instead of the index
// would fail these rows.
INSTANTIATE_TEST_SUITE_P(, RescuePlayStart,
                         testing::Values(PlayCase{"City0", 1, 0, 0, false, 0},   //
                                         PlayCase{"City1OnFoot", 1, 1, 1, true, 0},
                                         PlayCase{"City2", 1, 2, 2, false, 3},
                                         PlayCase{"City3OnFoot", 1, 3, 3, true, 2},
                                         PlayCase{"City6OnFoot", 1, 6, 6, true, 1},
                                         PlayCase{"City7", 1, 7, 7, false, 1},
                                         PlayCase{"Jungle1", 2, 1, 11, false, 2},
                                         PlayCase{"Jungle3", 2, 3, 13, false, 0},
                                         PlayCase{"Jungle6", 2, 6, 16, false, 3},
                                         PlayCase{"Jungle9", 2, 9, 19, false, 1}),
                         rh_test::CaseName());

}  // namespace
