/*
 * Hides the skip button at the start and, after a delay, fills and shows the rescue manager's
 * instruction panel.
 */
#include "game/cutscenes/simple_cut_scenes.h"

#include "game/rescue/kx_game_manager.h"

namespace game {

void CutScene6::reflect(engine::TypeBuilder<CutScene6>& t) {
  t.field<&CutScene6::skipBt>("skipBt").op<&CutScene6::OnInstruction>("OnInstruction");
}

void CutScene6::on_start() {
  skipBt->set_active(false);
  call_later("OnInstruction", kInstructionDelayS);
}

void CutScene6::OnInstruction() {
  KX_GameManager* manager = KX_GameManager::instance.get();
  if (!manager) return;
  // The text goes in before the panel shows, so no earlier text appears.
  manager->InstructionText->set_text(manager->current_level().levelInstruction);
  manager->InstructionPannel->set_active(true);
}

}  // namespace game
