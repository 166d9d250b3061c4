/*
 * Reacts to the zones an ambulance drives or flies into, telling them apart by tag. The pick-up
 * zone leads through step_out, which switches the scene from driving to walking; the drop zone
 * reports the level complete. Both work through shared instances, the game manager and the outcome
 * handler, which must be set before a zone is entered.
 */
#include "game/rescue/ambulance_controller.h"

#include "engine/control/car_controller.h"
#include "engine/control/flight_system.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/hero/kx_flying_car_controller.h"
#include "game/hud/kx_ui_handler.h"
#include "game/rescue/kx_game_manager.h"

namespace game {

using engine::GameObject;

void AmbulanceController::on_trigger_enter(engine::Collider& other) {
  GameObject& zone = other.game_object();
  if (zone.tag() == "PickCollider") {
    // Cleared before anything else, so another entry into the same zone no longer matches and
    // cannot step the hero out twice.
    zone.set_tag("Untagged");
    // Flying in: the ground ambulance takes the flying one's place first.
    if (game_object().get_component<engine::FlightSystem>())
      KX_GameManager::instance->flyController->GroundControlsHandler();
    step_out();
    world().destroy(zone);
  } else if (zone.tag() == "DropCollider") {
    KX_Ui_Handler::instance->GameCompleted();
    world().destroy(zone);
  }
}

// Works on the manager's Ambulance rather than on this object, because the component that hit the
// zone may sit on the flying ambulance.
void AmbulanceController::step_out() {
  KX_GameManager& manager = *KX_GameManager::instance;
  AmbulanceLevels& record = manager.current_level();
  GameObject& ambulance = *manager.Ambulance;
  const GameObject& park = *record.vehiclePickPoint;
  ambulance.set_position_and_rotation(park.position(), park.rotation());
  // Kinematic keeps physics from moving the parked ambulance, and the next line stops it from
  // being driven.
  engine::require_component<engine::Rigidbody>(manager.Ambulance).set_kinematic(true);
  engine::require_component<engine::CarController>(manager.Ambulance).set_control(false);

  manager.VehicleCamera->set_active(false);
  manager.VehicleCanvas->set_active(false);

  AmbulanceController& parked = engine::require_component<AmbulanceController>(manager.Ambulance);
  // Read only after the ambulance has been parked, so a door point attached to the model has
  // already moved with it.
  const GameObject& door = *parked.PlayerPoint;
  GameObject& hero = *manager.Player;
  hero.set_active(true);
  hero.set_position_and_rotation(door.position(), door.rotation());
  // Turned to the hero's heading before it is switched on, so its first view already faces the
  // same way.
  manager.PlayerCamera->set_rotation(hero.rotation());
  manager.PlayerCamera->set_active(true);
  manager.TouchPad->set_active(true);

  manager.Workingpannel->set_active(true);
  // WorkingCount is used directly as an index, so the level needs a hint line for the counter's
  // present value.
  manager.InstructionText->set_text(record.WorkingText[manager.WorkingCount]);

  manager.VehicleMinimap->set_active(false);
  record.WayToPick->set_active(false);
  parked.Arrow->set_active(false);
}

}  // namespace game
