// The step tables of the levels with sequences of their own: driven through
// their arrivals, the action buttons' operations and the working panels, each
// level's step counter passes exactly through the step numbers of its table,
// in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/animation_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/minimap.h"
#include "engine/ui/text_label.h"
#include "engine/ui/touch_controls.h"
#include "game/rescue/ambulance_controller.h"
#include "game/rescue/kx_game_manager.h"
#include "game/rescue/working_check.h"
#include "tests/support/rescue_fixture.h"
#include "tests/support/test_world.h"

namespace {

using engine::GameObject;

class StepsWorld : public rh_test::RescueWorld {
 public:
  StepsWorld() {
    world.add_system(&animation);
    add("Hero", "parameters: {Pull: false, PickBox: false, PickPatient: false, Spraying: false, CheckUp: 0}\n");
    add("Stretcher", "parameters: {Straticher: false}\n");
    add("Door", "parameters: {Open: false}\n");
    add("Prop", "parameters: {OpenDoor: false}\n");
  }
  ~StepsWorld() override { world.remove_system(&animation); }

  void begin_level(int mode, int level) {
    choose_level(mode, level, 1);
    start();
    click("Hud/SkipButton");
    click("Hud/InstructionPannel/Confirm");
    if (game::KX_GameManager::is_on_foot_level(manager().LevelCount)) return;
    // The ambulance parks in the pick-up zone and the hero steps out.
    GameObject& ambulance = *manager().Ambulance;
    GameObject& out = *ambulance.get_component<game::AmbulanceController>()->PlayerPoint;
    object("VehicleCanvas").set_active(false);
    hero().set_active(true);
    hero().set_position_and_rotation(out.position(), out.rotation());
    object("PlayerCamera").set_active(true);
    object("TouchPad").set_active(true);
    object("Hud/Workingpannel").set_active(true);
    game_seconds(5.05);
  }

  // The step number of the hint line a label shows ("L<n> step <k>").
  int step_shown(const std::string& label) {
    const std::string text = object("Hud/" + label).get_component<engine::TextLabel>()->text();
    const size_t at = text.rfind(' ');
    return at == std::string::npos ? -1 : std::stoi(text.substr(at + 1));
  }

  std::string shown_button() {
    for (const char* b : rh_test::kActionButtons)
      if (object(std::string("Hud/Buttons/") + b).active_self()) return b;
    return "";
  }

  // The working point not entered yet, or nullptr; one already entered
  // stands until the next one replaces it.
  game::WorkingCheck* fresh_working_point() {
    for (GameObject* point : working_points())
      if (auto* check = point->get_component<game::WorkingCheck>(); check && !check->once) return check;
    return nullptr;
  }

  void enter_working_point() {
    fresh_working_point()->once = true;
    object("PlayerCanvas").set_active(false);
    joystick().set_binding_enabled(false);
    call("working");
  }

  // Presses the shown button the way its binding does (a hold action is held
  // until it ends) and waits for the action's working panel.
  void press(const std::string& button) {
    static const std::map<std::string, std::string> kOperation{
        {"Pullbutton", "PullButtonFun"},   {"OpenVanDoor", "GrabButtonFun"},     {"PickInstrument", "PickButtonFun"},
        {"CuttingButton", "Cutting"},      {"pickpatient", "PickPatientFun"},    {"StandtoSitButton", "StandtositFun"},
        {"StandUpButton", "StandUpFun"},   {"StraitcherButton", "Straitcher"},   {"PumpHeartButton", "PumpHeartFun"},
        {"SprayingButton", "SprayingFun"}, {"VlcButton", "VlcPlayerFun"}};
    call(kOperation.at(button));
    if (button == "Pullbutton") object("Hud/Buttons/Pullbutton").set_active(false);  // hidden by the scene
    if (button == "OpenVanDoor") object("Hud/Buttons/OpenVanDoor").set_active(false);
    for (int frame = 0; frame < 60 * 20 && !object("Hud/Workingpannel").active_self(); ++frame)
      world.step_frame(kFrame);
  }

  engine::AnimationSystem animation;

 private:
  void add(const std::string& name, const std::string& yaml) {
    for (const engine::Problem& p : animation.library().add_controller(name, yaml + "layers: [{states: [{name: Idle}]}]\n"))
      ADD_FAILURE() << p.to_string();
  }

 public:
  // Plays the level until the drive to the hospital or the walk to the drop
  // zone; returns the step numbers whose hint lines were shown, in order.
  // With `stop_at`, stops as soon as that step has begun.
  std::vector<int> play_through(int stop_at = -1) {
    std::vector<int> seen;
    auto note = [&seen](int step) {
      if (seen.empty() || seen.back() != step) seen.push_back(step);
    };
    for (int guard = 0; guard < 40; ++guard) {
      note(step_shown("WorkingText"));
      if (seen.back() == stop_at) return seen;
      if (fresh_working_point()) {
        enter_working_point();
        note(step_shown("InstructionText"));
      } else if (world.find_with_tag("VlcCollider")) {
        // The Vlc step: standing in the volume shows the button; the last
        // place shows the panel.
        for (int item = 0; item < 5 && !object("Hud/Workingpannel").active_self(); ++item) {
          object("Hud/Buttons/VlcButton").set_active(true);
          press("VlcButton");
        }
      }
      const std::string button = shown_button();
      if (button == "DoorButton") return seen;
      if (!button.empty()) press(button);
      if (!object("Hud/Workingpannel").active_self()) {
        if (world.find_with_tag("DropCollider")) return seen;  // walked to on foot
        ADD_FAILURE() << "the level waits at step " << manager().WorkingCount << " with nothing to do";
        return seen;
      }
      game_seconds(5.05);
    }
    ADD_FAILURE() << "the level never ends";
    return seen;
  }
};

struct LevelCase {
  std::string name;
  int mode, level;
  std::vector<int> steps;  // hint lines shown, in order
  friend void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }
};

class RescueLevelSteps : public testing::TestWithParam<LevelCase> {};

TEST_P(RescueLevelSteps, PassThroughTheNumbersOfTheirTable) {
  const LevelCase& c = GetParam();
  StepsWorld w;
  w.begin_level(c.mode, c.level);
  EXPECT_EQ(w.play_through(), c.steps);
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

INSTANTIATE_TEST_SUITE_P(
    , RescueLevelSteps,
    testing::Values(LevelCase{"City0", 1, 0, {1, 2, 3, 4, 5, 6, 7}},
                    LevelCase{"City1", 1, 1, {1, 2, 3, 5}},
                    LevelCase{"City2", 1, 2, {1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 14, 15}},
                    LevelCase{"City3", 1, 3, {1, 2, 4}},
                    LevelCase{"City5", 1, 5, {1, 2, 3, 4, 6, 7, 9, 10}},
                    LevelCase{"City6", 1, 6, {1, 2, 4}},
                    LevelCase{"City9", 1, 9, {1, 2, 3, 4, 5, 6, 7, 8, 10, 11}},
                    LevelCase{"Jungle5", 2, 5, {1, 3}},
                    LevelCase{"Jungle7", 2, 7, {1, 3}}),
    rh_test::CaseName());

// The effects only these levels use, at the step beginning that uses them.
struct EffectCase {
  std::string name;
  int mode, level, step;
  std::function<void(StepsWorld&)> check;
  friend void PrintTo(const EffectCase& c, std::ostream* os) { *os << c.name; }
};

class RescueLevelEffects : public testing::TestWithParam<EffectCase> {};

TEST_P(RescueLevelEffects, AtTheirStep) {
  const EffectCase& c = GetParam();
  StepsWorld w;
  w.begin_level(c.mode, c.level);
  ASSERT_EQ(w.play_through(c.step).back(), c.step);
  c.check(w);
  EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

const GameObject& player_point(StepsWorld& w) {
  return *w.manager().Ambulance->get_component<game::AmbulanceController>()->PlayerPoint;
}

INSTANTIATE_TEST_SUITE_P(
    , RescueLevelEffects,
    testing::Values(
        EffectCase{"City0TurnsTheCameraObject", 1, 0, 1,
                   [](StepsWorld& w) {
                     // The orbit camera re-aims the object every frame: look before it does.
                     w.manager().WorkingCount = 0;
                     w.call("NextWorking");
                     const float rad = 168.f * 3.14159265f / 180.f;
                     EXPECT_TRUE(rh_test::near(w.object("PlayerCamera").forward(), {std::sin(rad), 0.f, std::cos(rad)}));
                   }},
        EffectCase{"City0ShiftsTheHeroAlongX", 1, 0, 2,
                   [](StepsWorld& w) {
                     EXPECT_TRUE(rh_test::near(w.hero().position(), player_point(w).position() + engine::Vec3(-2.5f, 0.f, 0.f)));
                     EXPECT_EQ(w.manager().InstrumentCount, 0);
                   }},
        EffectCase{"City1RoutesToTheHospital", 1, 1, 5,
                   [](StepsWorld& w) {
                     EXPECT_TRUE(w.record_part(1, "WaytoDrop").active_self());
                     EXPECT_FALSE(w.record_part(1, "WayToPick").active_self());
                     GameObject* drop = w.world.find_with_tag("DropCollider");
                     ASSERT_NE(drop, nullptr);
                     EXPECT_TRUE(rh_test::same_place(*drop, w.record_part(1, "HospitalPoint")));
                     EXPECT_EQ(w.hero_arrow_target(), drop);
                   }},
        EffectCase{"City1PrintsEnter1", 1, 1, 3,
                   [](StepsWorld& w) {
                     const auto& lines = w.world.log().lines();
                     EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                                            [](const std::string& l) { return l.find("Enter1") != std::string::npos; }),
                               lines.end());
                   }},
        EffectCase{"City2DropsTheInstrument", 1, 2, 9,
                   [](StepsWorld& w) {
                     GameObject& tool = w.object("Instrument2");  // no longer under the hero
                     EXPECT_EQ(tool.parent(), nullptr);
                     EXPECT_NE(tool.get_component<engine::Rigidbody>(), nullptr);
                     EXPECT_TRUE(tool.get_component<engine::BoxCollider>()->enabled());
                   }},
        EffectCase{"Jungle5MapFollowsTheHero", 2, 5, 1,
                   [](StepsWorld& w) {
                     EXPECT_TRUE(w.object("VehicleMinimap").active_self());
                     EXPECT_EQ(w.object("VehicleMinimap").get_component<engine::MiniMapController>()->follow.get(),
                               &w.hero());
                   }}),
    rh_test::CaseName());

}  // namespace
