#pragma once
// The robot hero's own component: its instruments, the carried casualties
// and its guide arrow. The contact handling of working points, the drop zone,
// tools and the Vlc volume lives here too, and in Stunt mode the hand-over
// from the robot on foot to a car.
#include <string_view>

#include "engine/core/reflection.h"
#include "game/rescue/rescue_counts.h"

namespace game {

class RobotController : public engine::Component {
 public:
  static inline engine::Ref<RobotController> instance;

  engine::List<engine::Ref<engine::GameObject>> Instruments;  // held tools; child 0: the working effect
  engine::List<engine::Ref<engine::GameObject>> patient;      // carried casualty per catalogue index
  engine::Ref<engine::GameObject> Arrow;                      // carries an AmbulanceArrow

  void on_start() override { instance = this; }
  void on_trigger_enter(engine::Collider& other) override;
  void on_trigger_stay(engine::Collider& other) override;

  // The complete panel, at once or after the on-foot finish of Jungle 5 and 7.
  void CallLevelComplete();

  static void reflect(engine::TypeBuilder<RobotController>& t) {
    t.field<&RobotController::Instruments>("Instruments", {.min_size = kInstrumentCount})
        .field<&RobotController::patient>("patient", {.min_size = kRescueLevelCount})
        .field<&RobotController::Arrow>("Arrow")
        .op<&RobotController::CallLevelComplete>("CallLevelComplete")
        .validator<&RobotController::check_data>();
  }

 private:
  // A dropped instrument falls on its box collider: each needs one.
  static void check_data(const RobotController& robot, std::vector<std::string>& problems);
  void arrive_at_working_point(engine::GameObject& point);
  void finish_on_foot(engine::GameObject& zone);
  void choose_stunt_car(std::string_view tag);
};

// Keeps its object turned toward the casualty of the level being played.
class LookAtPatient : public engine::Component {
 public:
  void update() override;
  static void reflect(engine::TypeBuilder<LookAtPatient>&) {}
};

// Puts its object on a marker each time it is enabled.
class SetRoboPos : public engine::Component {
 public:
  engine::Ref<engine::GameObject> roboPos;

  void on_enable() override {
    game_object().set_position_and_rotation(roboPos->position(), roboPos->rotation());
  }

  static void reflect(engine::TypeBuilder<SetRoboPos>& t) { t.field<&SetRoboPos::roboPos>("roboPos"); }
};

}  // namespace game
