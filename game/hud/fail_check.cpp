/*
 * Turns the first water contact into a failed level; failing_ is never cleared, so later contacts
 * on this component do nothing.
 */
#include "game/hud/fail_check.h"

#include "engine/physics/collider.h"
#include "game/hud/kx_ui_handler.h"
#include "game/rescue/kx_game_manager.h"

namespace game {

void FailCheck::on_trigger_enter(engine::Collider& other) {
  if (failing_ || !other.game_object().compare_tag("Water")) return;
  KX_GameManager::instance->TimeCount = false;
  KX_Ui_Handler::instance->call_later(&KX_Ui_Handler::GameFail, 0.5f);
  failing_ = true;
}

}  // namespace game
