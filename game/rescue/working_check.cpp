/*
 * Aims the arrows at a newly enabled working point, replacing the previous one, and begins the
 * next step when the working panel is switched off.
 */
#include "game/rescue/working_check.h"

#include "engine/core/world.h"
#include "game/hero/robot_controller.h"
#include "game/rescue/ambulance_arrow.h"
#include "game/rescue/ambulance_controller.h"
#include "game/rescue/kx_game_manager.h"

namespace game {

void WorkingCheck::on_enable() {
  KX_GameManager& manager = *KX_GameManager::instance;
  if (engine::GameObject* previous = manager.newWorkingCollider.get()) world().destroy(*previous);
  point_arrow(*engine::require_component<RobotController>(manager.Player).Arrow, &game_object());
  if (manager.Ambulance)
    point_arrow(*engine::require_component<AmbulanceController>(manager.Ambulance).Arrow, &game_object());
}

void OffWorkingPanel::OffIt() {
  // A panel already hidden is ignored, so a repeated call cannot advance the steps twice.
  if (!game_object().active_in_hierarchy()) return;
  game_object().set_active(false);
  KX_GameManager::instance->NextWorking();
}

}  // namespace game
