/*
 * Draws a random index into the tips at start and puts that tip in the label.
 */
#include "game/menus/show_tip.h"

#include "engine/core/world.h"

namespace game {

void ShowTip::on_start() {
  n = world().random().range(0, static_cast<int32_t>(tips.size()));
  text->set_text(tips[n]);
}

}  // namespace game
