#include "game/register_types.h"

#include "engine/core/reflection.h"
#include "game/hero/kx_flying_car_controller.h"
#include "game/hero/robot_controller.h"
#include "game/hud/fail_check.h"
#include "game/hud/kx_ui_handler.h"
#include "game/hud/timer_script.h"
#include "game/menus/settings_panel.h"
#include "game/progress/int_f_s_ads.h"
#include "game/progress/loadingonnext.h"
#include "game/rescue/ambulance_arrow.h"
#include "game/rescue/ambulance_controller.h"
#include "game/rescue/ambulance_levels.h"
#include "game/rescue/kx_game_manager.h"
#include "game/rescue/working_check.h"
#include "game/stunts/stunt_game_manager.h"
#include "game/scene_utils/map_components.h"

namespace game {

void register_types() {
  using engine::register_component;
  register_component<KX_GameManager>("KX_GameManager");
  register_component<AmbulanceLevels>("AmbulanceLevels");
  register_component<TreatmentSteps>("TreatmentSteps");
  register_component<AmbulanceArrow>("AmbulanceArrow");
  register_component<WorkingCheck>("WorkingCheck");
  register_component<OffWorkingPanel>("OffWorkingPanel");
  register_component<RobotController>("RobotController");
  register_component<AmbulanceController>("AmbulanceController");
  register_component<KX_FlyingCarController>("KX_FlyingCarController");
  register_component<FlyInputDisable>("FlyInputDisable");
  register_component<JoystickBindingOnOff>("JoystickBindingOnOff");
  register_component<KX_VehicleCamPos>("KX_VehicleCamPos");
  register_component<LookAtPatient>("LookAtPatient");
  register_component<SetRoboPos>("SetRoboPos");
  register_component<KX_Ui_Handler>("KX_Ui_Handler");
  register_component<TimerScript>("TimerScript");
  register_component<SettingsPanel>("SettingsPanel");
  register_component<FailCheck>("FailCheck");
  register_component<Int_F_S_Ads>("Int_F_S_Ads");
  register_component<Loadingonnext>("Loadingonnext");
  register_component<StuntGameManager>("StuntGameManager");
  register_component<AssignMapTarget>("AssignMapTarget");
  register_component<MapCheck>("MapCheck");
  register_component<MapIconCheck>("MapIconCheck");
}

}  // namespace game
