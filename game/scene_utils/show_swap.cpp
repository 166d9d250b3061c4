/*
 * An endless coroutine that waits before each change, so the earlier picture stays up first.
 */
#include "game/scene_utils/show_swap.h"

namespace game {

engine::Sequence ShowSwap::blink() {
  for (;;) {
    co_await engine::wait(kStepS);
    img->sprite = sprites[0];
    co_await engine::wait(kStepS);
    img->sprite = sprites[1];
  }
}

}  // namespace game
