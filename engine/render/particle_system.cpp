/*
 * Simulates particles one step per update: living ones age, move and are retired first, then new
 * ones are emitted if the system is playing. Emission starts in play, called directly or from
 * on_enable, and ends with stop or when a non-looping run reaches its duration. Particles are kept
 * in world space, so moving the object changes only where later ones start.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"

namespace engine {

void ParticleSystem::play() {
  // Cast directly, a negative cap would wrap to a huge size_t, hence the max with 0.
  particles_.reserve(static_cast<size_t>(std::max(max_particles, 0)));
  playing_ = true;
  emitted_for_ = 0.f;
}

void ParticleSystem::stop() { playing_ = false; }

void ParticleSystem::on_enable() {
  if (play_on_awake) play();
}

void ParticleSystem::update() {
  const float dt = world().time().delta;
  // Age, move and retire; a lowered lifetime or cap applies at once.
  const size_t cap = static_cast<size_t>(std::max(max_particles, 0));
  for (Particle& p : particles_) {
    // This only ever shortens a life; a raised start_lifetime reaches new particles alone.
    p.lifetime = std::min(p.lifetime, std::max(start_lifetime, 0.f));
    p.age += dt;
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());
  // New particles join at the back and remove_if keeps their order, so the front holds the oldest.
  if (particles_.size() > cap) particles_.erase(particles_.begin(), particles_.begin() + static_cast<long>(particles_.size() - cap));
  if (!playing_) return;

  emitted_for_ += dt;
  if (!looping && emitted_for_ >= duration) {
    playing_ = false;
    return;
  }
  // Fractions carry over between updates: at 20 per second and a 0.016 s step the debt grows by
  // 0.32, so the fourth update emits one and keeps 0.28.
  emit_debt_ += emission_rate * dt;
  Random& random = world().random();
  const Vec3 origin = game_object().position();
  const Quat rotation = game_object().rotation();
  const float spread = glm::radians(cone_angle_deg);
  while (emit_debt_ >= 1.f) {
    emit_debt_ -= 1.f;
    // At the cap the debt is still paid off, so no burst follows once there is room.
    if (particles_.size() >= cap) continue;
    const float yaw = random.range(0.f, glm::two_pi<float>());
    const float tilt = random.range(0.f, spread);
    const Vec3 local(std::sin(tilt) * std::cos(yaw), std::cos(tilt), std::sin(tilt) * std::sin(yaw));
    particles_.push_back({origin, rotation * local * start_speed, 0.f, start_lifetime});
  }
}

void ParticleSystem::reflect(TypeBuilder<ParticleSystem>& t) {
  t.field<&ParticleSystem::start_lifetime>("start_lifetime")
      .field<&ParticleSystem::max_particles>("max_particles")
      .field<&ParticleSystem::emission_rate>("emission_rate")
      .field<&ParticleSystem::start_speed>("start_speed")
      .field<&ParticleSystem::cone_angle_deg>("cone_angle_deg")
      .field<&ParticleSystem::start_size>("start_size")
      .field<&ParticleSystem::gravity>("gravity")
      .field<&ParticleSystem::color>("color")
      .field<&ParticleSystem::play_on_awake>("play_on_awake")
      .field<&ParticleSystem::looping>("looping")
      .field<&ParticleSystem::duration>("duration")
      .op<&ParticleSystem::play>("play")
      .op<&ParticleSystem::stop>("stop");
}

}  // namespace engine
