#pragma once
// Fails the level when the object it sits on enters water: on a trigger
// contact with an object tagged "Water" the level timer stops at once and
// the fail panel opens 0.5 s later. It fails the level once, however often
// the water is entered again while the panel is on its way or up.
#include "engine/core/reflection.h"

namespace game {

class FailCheck : public engine::Component {
 public:
  void on_trigger_enter(engine::Collider& other) override;

 private:
  bool failing_ = false;
};

}  // namespace game
