/*
 * Restores normal speed, then loads the scene named in the field.
 */
#include "game/cutscenes/scene_link.h"

#include "engine/core/world.h"

namespace game {

void SceneLink::Open() {
  world().set_time_scale(1.f);
  world().load_scene(scene);
}

}  // namespace game
