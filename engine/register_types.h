#pragma once
// Registers every component type of the engine for reflection, under the
// names scene files use. Call once at start-up, before any scene is read;
// calling it again does nothing.
namespace engine {

void register_engine_types();

}  // namespace engine
