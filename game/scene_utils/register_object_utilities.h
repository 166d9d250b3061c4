#pragma once

namespace game {

// The object toggles, timers and effects any scene may carry.
void register_object_utility_types();

}  // namespace game
