#include "game/register_types.h"

#include "engine/core/reflection.h"
#include "game/hero/kx_flying_car_controller.h"
#include "game/hero/robot_controller.h"
#include "game/rescue/ambulance_arrow.h"
#include "game/rescue/ambulance_controller.h"
#include "game/rescue/kx_game_manager.h"
#include "game/rescue/working_check.h"

namespace game {

void register_types() {
  using engine::register_component;
  register_component<KX_GameManager>("KX_GameManager");
  register_component<AmbulanceArrow>("AmbulanceArrow");
  register_component<WorkingCheck>("WorkingCheck");
  register_component<OffWorkingPanel>("OffWorkingPanel");
  register_component<RobotController>("RobotController");
  register_component<AmbulanceController>("AmbulanceController");
  register_component<KX_FlyingCarController>("KX_FlyingCarController");
}

}  // namespace game
