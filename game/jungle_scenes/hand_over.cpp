/*
 * Opens the rescue manager's instruction panel for the scenes.
 */
#include "game/jungle_scenes/hand_over.h"

#include "game/rescue/kx_game_manager.h"

namespace game {

void show_instruction_panel(bool set_briefing) {
  KX_GameManager* manager = KX_GameManager::instance.get();
  if (!manager) return;
  // Written before the panel is switched on, so the new briefing is there when it appears.
  if (set_briefing) manager->InstructionText->set_text(manager->current_level().levelInstruction);
  manager->InstructionPannel->set_active(true);
}

}  // namespace game
