#pragma once
// Switches a set of effect objects on when first activated; OffThem (called
// by the stunt manager when the player takes the wheel) switches them off.
// Empty entries, or entries whose object is gone, are skipped.
#include "engine/core/reflection.h"

namespace game {

class OffParticles : public engine::Component {
 public:
  engine::List<engine::Ref<engine::GameObject>> particles;

  void on_start() override;
  void OffThem();

  static void reflect(engine::TypeBuilder<OffParticles>& t) {
    t.field<&OffParticles::particles>("particles").op<&OffParticles::OffThem>("OffThem");
  }
};

}  // namespace game
