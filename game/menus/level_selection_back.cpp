/*
 * Switches panels by deactivating one list, then activating the other; an object in both ends up
 * active.
 */
#include "game/menus/level_selection_back.h"

namespace game {

void LevelListBack::Back() {
  for (const engine::Ref<engine::GameObject>& object : hide) object->set_active(false);
  for (const engine::Ref<engine::GameObject>& object : show) object->set_active(true);
}

}  // namespace game
