#pragma once
// Registers the rendering components for reflection (MeshRenderer, Light,
// SceneSettings) under the names scene files use. Called with the engine's
// other types at start-up; calling it again does nothing.
namespace engine {

void register_render_types();

}  // namespace engine
