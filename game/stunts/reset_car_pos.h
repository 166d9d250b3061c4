#pragma once
// Each time it is disabled, its object is raised by 0.75 units and set
// upright and unturned (rotation identity).
#include "engine/core/reflection.h"

namespace game {

class ResetCarPos : public engine::Component {
 public:
  static constexpr float kLift = 0.75f;  // units

  void on_disable() override {
    engine::GameObject& o = game_object();
    o.set_position(o.position() + engine::Vec3(0.f, kLift, 0.f));
    o.set_rotation(engine::Quat(1.f, 0.f, 0.f, 0.f));
  }

  static void reflect(engine::TypeBuilder<ResetCarPos>&) {}
};

}  // namespace game
