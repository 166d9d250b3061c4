/*
 * Sequences a short incident scene through delayed calls: start queues the camera cut, Complete
 * queues the panel, and disabling cancels both.
 */
#include "game/jungle_scenes/accident_scenes.h"

#include "engine/core/world.h"
#include "game/jungle_scenes/hand_over.h"

namespace game {

void AccidentScene::reflect(engine::TypeBuilder<AccidentScene>& t) {
  t.field<&AccidentScene::cam1>("cam1")
      .field<&AccidentScene::cam2>("cam2")
      .op<&AccidentScene::Complete>("Complete")
      .op<&AccidentScene::OnCamera>("OnCamera")
      .op<&AccidentScene::OnPanel>("OnPanel");
}

void AccidentScene::on_start() {
  if (real_time_) world().set_time_scale(1.f);
  // The delay is in game time, so a 3 s cut at time scale 2 comes after 1.5 real seconds.
  call_later(&AccidentScene::OnCamera, camera_delay_s_);
}

void AccidentScene::on_disable() {
  cam2->set_active(false);
  stop_sequences();
  cancel_delayed_calls();
}

void AccidentScene::Complete() {
  // An inactive scene must queue nothing, as its on_disable cleanup has already run.
  if (game_object().active_self()) call_later(&AccidentScene::OnPanel, kPanelDelayS);
}

void AccidentScene::OnCamera() {
  cam1->set_active(false);
  cam2->set_active(true);
}

void AccidentScene::OnPanel() { show_instruction_panel(false); }

}  // namespace game
