/*
 * Counts the level's limit down, writes it to the label and calls the fail handler when it runs
 * out. The limit is taken ahead of the TimeCount test, so it is ready even if the level starts
 * with its timer stopped.
 */
#include "game/hud/timer_script.h"

#include <cmath>
#include <cstdio>

#include "engine/core/world.h"
#include "game/hud/kx_ui_handler.h"
#include "game/progress/store.h"
#include "game/rescue/kx_game_manager.h"
#include "game/stunts/stunt_game_manager.h"

namespace game {

void TimerScript::take_limit() {
  if (store_of(*this).read_int("Mode") == 3) {
    const StuntGameManager& stunt = *StuntGameManager::instance;
    timeCount = stunt.time[stunt.currentLevel];
  } else {
    timeCount = KX_GameManager::instance->current_level().Timer;
  }
}

void TimerScript::update() {
  if (!limit_taken_) {
    limit_taken_ = true;  // a limit that cannot be read is reported once
    take_limit();
  }
  KX_GameManager& manager = *KX_GameManager::instance;
  if (!manager.TimeCount) return;
  timeCount -= world().time().delta;
  timerText->set_text(format_seconds(timeCount));
  // The label is written first: with 0.01 s left and a 0.03 s frame, timeCount becomes -0.02, the
  // label shows 0 and the level fails.
  if (timeCount <= 0.f) {
    KX_Ui_Handler::instance->GameFail();
    manager.TimeCount = false;
  }
}

std::string TimerScript::format_seconds(float seconds) {
  double whole = std::round(static_cast<double>(seconds));  // halves away from zero
  // Rounding -0.02 gives -0.0, which compares equal to 0.0 and is replaced by the positive zero.
  if (whole == 0.0) whole = 0.0;                             // the last instant before the fail reads 0, not -0
  char text[48];
  std::snprintf(text, sizeof text, "%.0f", whole);
  return text;
}

}  // namespace game
