#pragma once
// UiWalker: the interface in drawing order, shared by drawing and by the
// hit-testing of fingers, so what is drawn on top is what a finger reaches.
//
// Canvases are taken in increasing sort_order, hierarchy order among equals;
// each canvas's objects depth-first in hierarchy order, a parent before its
// children, so every object is drawn over the ones visited before it.
// Inactive objects and everything below them are skipped, as are canvases
// that are not live. A canvas below another canvas is drawn in its own turn,
// not as part of its ancestor's. Rectangles follow rect_transform.h and
// match screen_rect_of.
//
// The walker keeps its scratch storage between walks: a steady frame
// allocates nothing.
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class UiWalker {
 public:
  // Calls `visit(const GameObject& object, const ScreenRect& rect, float scale)`
  // for each object shown, the canvas objects included; `scale` is the
  // canvas's screen pixels per reference pixel. `visit` returns a shift in
  // pixels for the rectangles of the object's children (a joystick's knob
  // follows the stick), Vec2(0) for none.
  template <class Visit>
  void walk(const World& world, const Vec2& screen_size, Visit&& visit);

  // The live canvases of the last walk, in drawing order.
  const std::vector<const Canvas*>& canvases() const { return canvases_; }

 private:
  void collect(const GameObject& object);
  template <class Visit>
  void visit_tree(const GameObject& object, const ScreenRect& parent_rect, float scale, Visit& visit, bool is_root);

  std::vector<const Canvas*> canvases_;
};

// A live Canvas on the object, or nullptr.
const Canvas* live_canvas(const GameObject& object);

// ---------------------------------------------------------------------------

template <class Visit>
void UiWalker::walk(const World& world, const Vec2& screen_size, Visit&& visit) {
  canvases_.clear();
  for (const GameObject* root : world.roots()) collect(*root);
  // Insertion sort: stable, in place, and there are only a few canvases.
  for (size_t i = 1; i < canvases_.size(); ++i) {
    const Canvas* c = canvases_[i];
    size_t j = i;
    for (; j > 0 && canvases_[j - 1]->sort_order > c->sort_order; --j) canvases_[j] = canvases_[j - 1];
    canvases_[j] = c;
  }
  const ScreenRect screen{Vec2(0.f), screen_size};
  for (const Canvas* canvas : canvases_)
    visit_tree(canvas->game_object(), screen, canvas->scale_for(screen_size), visit, true);
}

template <class Visit>
void UiWalker::visit_tree(const GameObject& object, const ScreenRect& parent_rect, float scale, Visit& visit,
                          bool is_root) {
  if (!object.active_in_hierarchy()) return;
  if (!is_root && object.get_component<Canvas>()) return;  // a canvas of its own
  const UiRect* layout = object.get_component<UiRect>();
  const ScreenRect rect = layout && !is_root ? layout->rect_in(parent_rect, scale) : parent_rect;
  const Vec2 shift = visit(object, rect, scale);
  const ScreenRect child_parent{rect.min + shift, rect.max + shift};
  for (const GameObject* child : object.children()) visit_tree(*child, child_parent, scale, visit, false);
}

}  // namespace engine
