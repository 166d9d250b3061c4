#pragma once
// The man who falls: the scene data calls Fall at the moment he comes down.
// His state machine's "Fall" is set, his child "blood" (when he has one)
// shows, and, if his parent object is still active, the instruction panel
// comes 1.5 s later. Switched off, the panel no longer comes.
#include "engine/anim/animator.h"
#include "engine/core/reflection.h"

namespace game {

class ManThings : public engine::Component {
 public:
  void on_start() override { animator_ = game_object().get_component<engine::Animator>(); }
  void on_disable() override { cancel_delayed_calls(); }
  void Fall();
  void OnPanel();

  static void reflect(engine::TypeBuilder<ManThings>& t) {
    t.op<&ManThings::Fall>("Fall").op<&ManThings::OnPanel>("OnPanel");
  }

 private:
  engine::Ref<engine::Animator> animator_;
};

}  // namespace game
