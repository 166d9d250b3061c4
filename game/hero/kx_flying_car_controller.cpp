/*
 * Swaps play between a ground vehicle and a flying one by switching groups of objects on and off,
 * and moves the vehicle coming in to where the other stood. The two handlers mirror each other and
 * point the mini-map at whichever vehicle is now shown. The update step passes a speed to the
 * flight system from the flag that move_forward sets, and the joystick component ties input to its
 * object's visibility.
 */
#include "game/hero/kx_flying_car_controller.h"

#include "engine/control/flight_system.h"
#include "engine/ui/minimap.h"
#include "engine/ui/touch_controls.h"
#include "game/rescue/kx_game_manager.h"

namespace game {

using engine::GameObject;

namespace {

void set_all(const engine::List<engine::Ref<GameObject>>& objects, bool active) {
  for (const engine::Ref<GameObject>& object : objects) object->set_active(active);
}

void minimap_follow(GameObject& target) {
  engine::require_component<engine::MiniMapController>(KX_GameManager::instance->VehicleMinimap).set_follow(&target);
}

}  // namespace

void KX_FlyingCarController::FlyControlsHandler() {
  set_all(ambulance, false);
  set_all(GroundControls, false);
  set_all(FlyingAmbulance, false);
  set_all(FlyControls, true);
  FlyButton->set_active(false);
  GroundButton->set_active(true);

  GameObject& ground = *MianGroundAmbulance;
  GameObject& flying = *MianFlyingAmbulance;
  ground.set_active(false);
  flying.set_active(true);
  flying.set_position_and_rotation(ground.position(), ground.rotation());
  // The whole list went off above, so just the entry for the current vehicle is on: with
  // VehicleCount 2, FlyingAmbulance[2]. VehicleCount must be a valid index here.
  FlyingAmbulance[KX_GameManager::instance->VehicleCount]->set_active(true);
  minimap_follow(flying);
}

void KX_FlyingCarController::GroundControlsHandler() {
  set_all(FlyingAmbulance, false);
  set_all(ambulance, false);
  set_all(GroundControls, true);
  set_all(FlyControls, false);
  FlyButton->set_active(true);
  GroundButton->set_active(false);

  GameObject& ground = *MianGroundAmbulance;
  GameObject& flying = *MianFlyingAmbulance;
  ground.set_active(true);
  flying.set_active(false);
  ground.set_position_and_rotation(flying.position(), flying.rotation());
  minimap_follow(ground);
}

void KX_FlyingCarController::DisableAllControls() {
  set_all(FlyingAmbulance, false);
  set_all(ambulance, false);
  set_all(GroundControls, false);
  set_all(FlyControls, false);
}

void KX_FlyingCarController::DisableAllFlyControls() {
  // Going through the ground switch first brings the ground vehicle back at the flying one's pose,
  // with the mini-map on it; after that both control sets are hidden.
  GroundControlsHandler();
  set_all(GroundControls, false);
  set_all(FlyControls, false);
}

void KX_FlyingCarController::update() {
  if (!MianFlyingAmbulance || !MianFlyingAmbulance->active_in_hierarchy()) return;
  // Writes 0 whenever the button is not held, so letting go stops the forward motion at the next
  // update.
  if (engine::FlightSystem* flight = engine::FlightSystem::active()) flight->set_speed(ismoving ? flyingspeed : 0.f);
}

void JoystickBindingOnOff::on_enable() {
  if (auto* stick = game_object().get_component<engine::OnScreenJoystick>()) stick->set_binding_enabled(true);
}

void JoystickBindingOnOff::on_disable() {
  if (auto* stick = game_object().get_component<engine::OnScreenJoystick>()) stick->set_binding_enabled(false);
}

}  // namespace game
