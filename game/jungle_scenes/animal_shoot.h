#pragma once
// The animal shot by a hunter: it trots at half speed; 8.5 s after the scene
// starts the gun flashes (PlayMuzzle), 5.4 s later the animal falls
// ("Death") and its blood shows (PlayDeath), and 1.2 s later the
// instruction panel comes (15.1 s). Switched off, nothing more comes.
#include "engine/anim/clip_player.h"
#include "engine/core/reflection.h"
#include "engine/render/particle_system.h"

namespace game {

class AnimalShootScene : public engine::Component {
 public:
  static constexpr float kTrotSpeed = 0.5f;

  engine::Ref<engine::ParticleSystem> muzzle;  // the shot's flash
  engine::Ref<engine::ClipPlayer> animalAnim;  // the shot animal's clips
  engine::Ref<engine::GameObject> bloodParticles, blood;

  void on_start() override;
  void on_disable() override {
    stop_sequences();
    cancel_delayed_calls();
  }
  void PlayMuzzle();
  void PlayDeath();
  void OnPanel();

  static void reflect(engine::TypeBuilder<AnimalShootScene>& t);
};

}  // namespace game
