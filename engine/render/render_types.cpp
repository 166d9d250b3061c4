/*
 * Ties the names used in scene files to the mesh renderer, light and scene settings component
 * types.
 */
#include "engine/render/render_types.h"

#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/scene_settings.h"

namespace engine {

void register_render_types() {
  register_component<MeshRenderer>("MeshRenderer");
  register_component<Light>("Light");
  register_component<SceneSettings>("SceneSettings");
}

}  // namespace engine
