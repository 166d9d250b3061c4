/*
 * Overlays that end themselves through delayed calls, and one that hides a companion object when
 * it is disabled itself.
 */
#include "game/progress/loading_overlays.h"

#include "game/progress/store.h"

namespace game {

void LevelLoading::on_enable() {
  // Shown at 0 s and again at 5 s, the first timer would end the new showing at 8 s, after only 3
  // s; with it cancelled the end comes at 13 s.
  cancel_delayed_calls();
  call_later(&LevelLoading::off, kShowS);
}

void LevelLoading::off() {
  EverythingPanel->set_active(true);
  game_object().set_active(false);
}

void LoadingAdscript::on_enable() {
  cancel_delayed_calls();
  call_later(&LoadingAdscript::off, kShowS);
}

void LoadingAdscript::off() { game_object().set_active(false); }

void ForFPSLoading::on_start() {
  // An absent key reads 0 and so takes the timed path.
  if (store_of(*this).read_int("GM_FPS_D", 0) != 0) OffLoading();
  else call_later(&ForFPSLoading::OffLoading, kShowS);
}

void ForFPSLoading::OffLoading() {
  loading->set_active(false);
  menuPanel->set_active(true);
}

void Ondisableloadingnative::on_disable() { native->set_active(false); }

}  // namespace game
