/*
 * Runs an endless coroutine that shows a picture, advances the index, then waits.
 */
#include "game/menus/change_bg.h"

namespace game {

void ChangeBg::on_start() {
  count = 0;
  start_sequence(cycle());
}

engine::Sequence ChangeBg::cycle() {
  for (;;) {
    sourceImg->sprite = bg[count];
    // With three pictures the index runs 0, 1, 2, 0.
    if (++count >= static_cast<int32_t>(bg.size())) count = 0;
    co_await engine::wait(kShowS);
  }
}

}  // namespace game
