#pragma once
// Switching a list of scene objects on or off, as the scene utilities and
// the stunt parts do: entries that are empty, or whose object is gone, are
// skipped.
#include "engine/core/list.h"
#include "engine/core/game_object.h"

namespace game {

inline void set_all_active(const engine::List<engine::Ref<engine::GameObject>>& objects, bool active) {
  for (const engine::Ref<engine::GameObject>& o : objects)
    if (engine::GameObject* object = o.get()) object->set_active(active);
}

}  // namespace game
