#pragma once
// A particle system: emits billboards from its object while playing. The
// simulation runs in update (headless too), so the game can read and change
// it; the renderer draws what is alive.
#include <vector>

#include "engine/core/reflection.h"

namespace engine {

class ParticleSystem : public Component {
 public:
  float start_lifetime = 2.f;   // seconds each particle lives, > 0
  int32_t max_particles = 100;  // particles alive at most, >= 0
  float emission_rate = 20.f;   // particles per second while playing
  float start_speed = 1.f;      // m/s, along a random direction in the cone
  float cone_angle_deg = 25.f;  // spread around the object's up axis
  float start_size = 0.3f;      // metres
  float gravity = 0.f;          // m/s² downward (negative rises, e.g. smoke, fire)
  Vec4 color{1.f, 0.6f, 0.2f, 1.f};
  bool play_on_awake = true;
  bool looping = true;
  float duration = 5.f;  // seconds of emission when not looping

  struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age;
    float lifetime;
  };

  void play();
  void stop();  // stops emitting; living particles fade out
  bool is_playing() const { return playing_; }
  const std::vector<Particle>& particles() const { return particles_; }

  void on_enable() override;
  void update() override;

  static void reflect(TypeBuilder<ParticleSystem>& t);

 private:
  std::vector<Particle> particles_;
  bool playing_ = false;
  float emitted_for_ = 0.f;
  float emit_debt_ = 0.f;
};

}  // namespace engine
