#include "engine/engine_systems.h"

namespace engine {

EngineSystems::EngineSystems() = default;
EngineSystems::~EngineSystems() = default;

void EngineSystems::attach(World& world) { world.add_system(&physics_); }

void EngineSystems::detach(World& world) { world.remove_system(&physics_); }

}  // namespace engine
