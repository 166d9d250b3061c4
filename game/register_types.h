#pragma once

namespace game {

// Registers every component class of the game with the engine's reflection,
// by the class names the scene data uses.
void register_types();

}  // namespace game
