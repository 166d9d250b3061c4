/*
 * Drops clicks that arrive during playback, so the sound never restarts midway.
 */
#include "game/menus/button_click.h"

namespace game {

void Buttonclick::onsoundclick() {
  if (!audioSource->is_playing()) audioSource->play();
}

}  // namespace game
