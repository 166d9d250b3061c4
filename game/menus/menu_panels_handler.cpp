/*
 * Runs an endless sequence that shows the panels one by one and hides them together after the last
 * one's wait.
 */
#include "game/menus/menu_panels_handler.h"

namespace game {

void MenuPanelsHandler::on_start() {
  count = 0;
  start_sequence(reveal());
}

engine::Sequence MenuPanelsHandler::reveal() {
  for (;;) {
    panels[count]->set_active(true);
    if (++count >= static_cast<int32_t>(panels.size())) count = 0;
    co_await engine::wait(kStepS);
    // count is 0 here only after wrapping, so the wait just finished was the last panel's.
    if (count == 0)
      for (engine::Ref<engine::GameObject>& panel : panels) panel->set_active(false);
  }
}

}  // namespace game
