#pragma once
// Writes the live world as YAML in the scene format, with the engine's state:
//   engine: {time_scale, game_time, scene_index, scene_name}
//   objects: [every object of the scene, active or not, with every reflected field]
#include <ostream>
#include <string>

#include "engine/core/world.h"

namespace engine {

std::string dump_world(World& world);
void dump_world(World& world, std::ostream& out);

}  // namespace engine
