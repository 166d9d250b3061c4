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
// match screen_rect_of (a ScrollContent moves its content child, see
// scroll_content.h); a ScrollContent shows its children only inside its own
// rect (UiViewport).
//
// The walker keeps its scratch storage between walks: a steady frame
// allocates nothing.
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_content.h"

namespace engine {

// The scroll viewports an object is shown inside: it is drawn, and takes
// fingers, only within `clip`.
struct UiViewport {
  ScrollContent* scroll = nullptr;  // the innermost; nullptr: none, nothing clips
  ScreenRect scroll_rect{};         // the innermost viewport's rect, screen pixels
  ScreenRect clip{};                // the overlap of every viewport's rect, screen pixels

  bool clips() const { return scroll != nullptr; }
  bool shows(const Vec2& point) const { return !scroll || clip.contains(point); }
};

class UiWalker {
 public:
  // Calls `visit(const GameObject& object, const ScreenRect& rect, float scale,
  // const UiViewport& viewport)` for each object shown, the canvas objects
  // included; `scale` is the canvas's screen pixels per reference pixel,
  // `viewport` what clips the object. `visit` returns a shift in
  // pixels for the rectangles of the object's children (a joystick's knob
  // follows the stick), Vec2(0) for none.
  template <class Visit>
  void walk(const World& world, const Vec2& screen_size, Visit&& visit);

  // The live canvases of the last walk, in drawing order.
  const std::vector<const Canvas*>& canvases() const { return canvases_; }

 private:
  void collect(const GameObject& object);
  template <class Visit>
  void visit_tree(const GameObject& object, const ScreenRect& parent_rect, float scale, Visit& visit, bool is_root,
                  const UiViewport& viewport);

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
    visit_tree(canvas->game_object(), screen, canvas->scale_for(screen_size), visit, true, UiViewport{});
}

template <class Visit>
void UiWalker::visit_tree(const GameObject& object, const ScreenRect& parent_rect, float scale, Visit& visit,
                          bool is_root, const UiViewport& viewport) {
  if (!object.active_in_hierarchy()) return;
  if (!is_root && object.get_component<Canvas>()) return;  // a canvas of its own
  const UiRect* layout = object.get_component<UiRect>();
  const ScreenRect rect = layout && !is_root ? layout->rect_in(parent_rect, scale) : parent_rect;
  const Vec2 shift = visit(object, rect, scale, viewport);
  const ScreenRect child_parent{rect.min + shift, rect.max + shift};
  if (layout && !is_root) scale = layout->children_scale(scale);

  ScrollContent* scroll = live_scroll_content(object);
  if (!scroll) {
    for (const GameObject* child : object.children()) visit_tree(*child, child_parent, scale, visit, false, viewport);
    return;
  }
  UiViewport inner{scroll, child_parent, child_parent};
  if (viewport.clips()) inner.clip = viewport.clip.overlap(child_parent);
  const Vec2 scrolled = scroll->content_shift_px(child_parent, scale);
  const GameObject* content = scroll->content ? &scroll->content->game_object() : nullptr;
  for (const GameObject* child : object.children()) {
    const Vec2 move = child == content ? scrolled : Vec2(0.f);
    visit_tree(*child, ScreenRect{child_parent.min + move, child_parent.max + move}, scale, visit, false, inner);
  }
}

}  // namespace engine
