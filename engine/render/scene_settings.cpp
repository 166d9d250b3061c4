/*
 * Searches the object tree depth first for the scene settings in force, and names their fields for
 * reflection.
 */
#include "engine/render/scene_settings.h"

#include "engine/core/world.h"

namespace engine {

namespace {
const SceneSettings* first_live(const GameObject& object) {
  // An inactive object ends the search for its whole subtree, so settings on its children are not
  // found either.
  if (!object.active_in_hierarchy()) return nullptr;
  for (const auto& c : object.components())
    if (const auto* s = dynamic_cast<const SceneSettings*>(c.get()); s && s->is_live()) return s;
  // The object's own components were tried first, so a parent's settings win over a child's, and
  // an earlier child's over a later one's.
  for (const GameObject* child : object.children())
    if (const SceneSettings* found = first_live(*child)) return found;
  return nullptr;
}
}  // namespace

const SceneSettings* SceneSettings::active(const World& world) {
  for (const GameObject* root : world.roots())
    if (const SceneSettings* found = first_live(*root)) return found;
  return nullptr;
}

void SceneSettings::reflect(TypeBuilder<SceneSettings>& t) {
  t.field<&SceneSettings::sky_top>("sky_top")
      .field<&SceneSettings::sky_bottom>("sky_bottom")
      .field<&SceneSettings::sky_material>("sky_material")
      .field<&SceneSettings::fog_color>("fog_color")
      .field<&SceneSettings::fog_density>("fog_density")
      .field<&SceneSettings::ambient>("ambient")
      .field<&SceneSettings::ground>("ground")
      .field<&SceneSettings::ground_color>("ground_color")
      .field<&SceneSettings::ground_height>("ground_height");
}

}  // namespace engine
