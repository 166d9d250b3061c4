/*
 * Drops the man on request and follows up with the instruction panel.
 */
#include "game/jungle_scenes/man_things.h"

#include "game/jungle_scenes/hand_over.h"

namespace game {

void ManThings::Fall() {
  animator_->set_bool("Fall", true);
  engine::GameObject& man = game_object();
  if (engine::GameObject* blood = man.find_child("blood")) blood->set_active(true);
  // The parent is tested at the fall, not again when the 1.5 s are over.
  if (man.parent() && man.parent()->active_self()) call_later(&ManThings::OnPanel, 1.5f);
}

void ManThings::OnPanel() { show_instruction_panel(false); }

}  // namespace game
