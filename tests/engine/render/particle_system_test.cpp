/*
 * Runs a ParticleSystem in a bare world for a stretch of simulated time and checks how many
 * particles are alive. Each test registers the engine types, sets the fields it cares about, calls
 * play() and then steps the world; later changes to the fields or stop() act on the running
 * system.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/register_types.h"
#include "engine/render/particle_system.h"

namespace {

using engine::ParticleSystem;

struct ParticleCase {
  const char* name;
  int32_t max_particles;
  float emission_rate;
  float lifetime;
  float seconds;
  size_t expected;  // alive at the end
};

class ParticleSystemCases : public ::testing::TestWithParam<ParticleCase> {};

TEST_P(ParticleSystemCases, KeepsItsCapAndLifetime) {
  const ParticleCase& c = GetParam();
  engine::register_engine_types();
  engine::World world;
  auto& fire = world.create_object("Fire").add_component<ParticleSystem>();
  fire.max_particles = c.max_particles;
  fire.emission_rate = c.emission_rate;
  fire.start_lifetime = c.lifetime;
  fire.play();
  // LifetimeLimits emits 120 particles in 2 s, but each lives 0.5 s, so 60 * 0.5 = 30 remain.
  // CapReached would have 60 after a second and is held at 10.
  world.run_for(c.seconds);
  EXPECT_EQ(fire.particles().size(), c.expected);
}

// At 60 frames per second an emission rate of 60 makes one particle a frame.
INSTANTIATE_TEST_SUITE_P(Particles, ParticleSystemCases,
                         ::testing::Values(ParticleCase{"CapReached", 10, 60.f, 5.f, 1.f, 10},
                                           ParticleCase{"LifetimeLimits", 1000, 60.f, 0.5f, 2.f, 30},
                                           ParticleCase{"NoneAllowed", 0, 60.f, 5.f, 1.f, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Particles, LoweringTheCapAndLifetimeDimsAFireAtOnce) {
  engine::register_engine_types();
  engine::World world;
  auto& fire = world.create_object("Fire").add_component<ParticleSystem>();
  fire.max_particles = 100;
  fire.emission_rate = 60.f;
  fire.start_lifetime = 5.f;
  fire.play();
  world.run_for(1.f);
  ASSERT_GT(fire.particles().size(), 50u);
  fire.max_particles = 1;
  // A single frame has to be enough to remove the particles above the new cap.
  world.step_frame(1.f / 60.f);
  EXPECT_LE(fire.particles().size(), 1u);
  fire.max_particles = 100;
  fire.start_lifetime = 0.3f;
  world.run_for(1.f);
  for (const auto& p : fire.particles()) EXPECT_LE(p.age, 0.3f + 1e-4f);
}

TEST(Particles, StopEndsEmissionAndTheLastParticlesDie) {
  engine::register_engine_types();
  engine::World world;
  auto& fire = world.create_object("Fire").add_component<ParticleSystem>();
  fire.start_lifetime = 0.5f;
  fire.play();
  world.run_for(1.f);
  fire.stop();
  EXPECT_FALSE(fire.is_playing());
  // One second is twice the lifetime, so even a particle born just before stop() is gone.
  world.run_for(1.f);
  EXPECT_TRUE(fire.particles().empty());
}

}  // namespace
