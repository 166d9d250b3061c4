/*
 * Joins physics to its Bullet backend and hands the world raw pointers to three member systems, so
 * detach must precede this object's destruction.
 */
#include "engine/engine_systems.h"

namespace engine {

EngineSystems::EngineSystems() { physics_.set_backend(&bullet_); }
EngineSystems::~EngineSystems() = default;

void EngineSystems::attach(World& world) {
  world.add_system(&physics_);
  world.add_system(&animation_);
  world.add_system(&navigation_);
}

void EngineSystems::detach(World& world) {
  world.remove_system(&physics_);
  world.remove_system(&animation_);
  world.remove_system(&navigation_);
}

}  // namespace engine
