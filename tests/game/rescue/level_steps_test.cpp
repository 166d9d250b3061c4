// The step tables of the levels with sequences of their own: driven through
// their arrivals, actions and working panels, each level's step counter
// passes exactly through the step numbers of its table, in order.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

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

  // What an action does when it ends: its button hidden, the controls off,
  // the panel shown; the stand-up adds 1 to the step counter first.
  void finish_action(const std::string& button) {
    if (button == "StandUpButton") manager().WorkingCount += 1;
    object("Hud/Buttons/" + button).set_active(false);
    object("PlayerCanvas").set_active(false);
    object("Hud/Workingpannel").set_active(true);
  }

  // Plays the level until the drive to the hospital or the walk to the drop
  // zone; returns the step numbers whose hint lines were shown, in order.
  std::vector<int> play_through() {
    std::vector<int> seen;
    auto note = [&seen](int step) {
      if (seen.empty() || seen.back() != step) seen.push_back(step);
    };
    for (int guard = 0; guard < 40; ++guard) {
      note(step_shown("WorkingText"));
      if (fresh_working_point()) {
        enter_working_point();
        note(step_shown("InstructionText"));
      } else if (GameObject* volume = world.find_with_tag("VlcCollider")) {
        // The Vlc step: the hero places the items; the last one shows the panel.
        world.destroy(*volume);
        object("Hud/Workingpannel").set_active(true);
      }
      const std::string button = shown_button();
      if (button == "DoorButton") return seen;
      if (!button.empty()) finish_action(button);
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

}  // namespace
