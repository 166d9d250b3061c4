/*
 * Fails the running level when the car's body enters; TimeCount is cleared before GameFail, so
 * further colliders of the car return early.
 */
#include "game/stunts/stunt_fail_check.h"

#include "engine/physics/collider.h"
#include "game/hud/kx_ui_handler.h"
#include "game/rescue/kx_game_manager.h"

namespace game {

void StuntFailCheck::on_trigger_enter(engine::Collider& other) {
  if (!other.body_object().compare_tag("Player")) return;
  KX_GameManager& manager = *KX_GameManager::instance;
  if (!manager.TimeCount) return;
  manager.TimeCount = false;
  KX_Ui_Handler::instance->GameFail();
}

}  // namespace game
