#pragma once

namespace game {

// The Jungle incident scenes: the scene controllers, the animals' and
// bystanders' behaviours and the scenes' cameras.
void register_jungle_scene_types();

}  // namespace game
