#pragma once
// Small reads of the live scene the bot's parts share.
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace game {

// On screen: the object and all its parents are active.
inline bool shown(const engine::GameObject* object) { return object && object->active_in_hierarchy(); }

// The T on `object`, looked up again only when the object changes.
template <class T>
T* cached(engine::Ref<T>& cache, engine::GameObject* object) {
  if (!object) return nullptr;
  T* known = cache.get();
  if (known && &known->game_object() == object) return known;
  T* found = object->get_component<T>();
  cache = found;
  return found;
}

}  // namespace game
