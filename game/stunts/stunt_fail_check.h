#pragma once
// A fail zone of a stunt course: the car (tagged "Player") entering it during
// play stops the level timer and fails the level at once. Other objects pass
// through; after the level has ended (the finish, the time up, another fail
// zone) it does nothing, so the fail panel opens once.
#include "engine/core/reflection.h"

namespace game {

class StuntFailCheck : public engine::Component {
 public:
  void on_trigger_enter(engine::Collider& other) override;
  static void reflect(engine::TypeBuilder<StuntFailCheck>&) {}
};

}  // namespace game
