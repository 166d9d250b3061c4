#pragma once
// Spins its object about its own forward axis by 3 degrees every frame (by
// frames, not by time: it spins on while the game is paused).
#include "engine/core/reflection.h"

namespace game {

class RotateBullet : public engine::Component {
 public:
  static constexpr float kDegreesPerFrame = 3.f;

  void update() override { game_object().rotate({0.f, 0.f, kDegreesPerFrame}); }

  static void reflect(engine::TypeBuilder<RotateBullet>&) {}
};

}  // namespace game
