/*
 * Gathers the live canvases depth-first, parents before children, the order walk()'s stable sort
 * keeps among equal sort orders.
 */
#include "engine/ui/ui_walk.h"

namespace engine {

const Canvas* live_canvas(const GameObject& object) {
  for (const auto& c : object.components()) {
    const auto* canvas = dynamic_cast<const Canvas*>(c.get());
    if (canvas && canvas->is_live()) return canvas;
  }
  return nullptr;
}

void UiWalker::collect(const GameObject& object) {
  if (!object.active_in_hierarchy()) return;
  // Doesn't stop the descent: canvases nested below this one are collected too.
  if (const Canvas* canvas = live_canvas(object)) canvases_.push_back(canvas);
  for (const GameObject* child : object.children()) collect(*child);
}

}  // namespace engine
