/*
 * Finds the view the world is seen through by walking the world's objects afresh on each call,
 * with nothing cached, and exposes the lens settings to reflection.
 */
#include "engine/render/camera.h"

#include "engine/core/world.h"

namespace engine {

Camera* Camera::active(const World& world) {
  Camera* found = nullptr;
  world.for_each_object([&](GameObject& o) {
    // Returning from here doesn't end the walk, so once a camera is found the remaining objects
    // are passed over at once.
    if (found || !o.active_in_hierarchy()) return;
    for (const auto& c : o.components()) {
      auto* camera = dynamic_cast<Camera*>(c.get());
      if (camera && camera->is_live()) {
        found = camera;
        return;
      }
    }
  });
  return found;
}

const GameObject* Camera::active_object(const World& world) {
  const Camera* camera = active(world);
  return camera ? &camera->game_object() : nullptr;
}

void Camera::reflect(TypeBuilder<Camera>& t) {
  t.field<&Camera::field_of_view>("field_of_view")
      .field<&Camera::near_clip>("near_clip")
      .field<&Camera::far_clip>("far_clip");
}

}  // namespace engine
