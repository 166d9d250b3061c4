/*
 * Turns each object the walker visits into draw items, appended in the order they are painted. For
 * every visit add_object pushes the object's items and returns a shift to the walker, after which
 * build clips just those new items to the enclosing viewport. Maps take a longer path: add_map
 * records a view, then draws icons from marker and item lists that are kept between frames and
 * gathered again when the world or its structure version changes.
 */
#include "engine/ui/draw_list.h"

#include <algorithm>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_label.h"
#include "engine/ui/touch_controls.h"

namespace engine {

namespace {

// Gives null both when the component is absent and when it is present but not live, so callers
// need only one test.
template <class T>
const T* live(const GameObject& object) {
  const T* c = object.get_component<T>();
  return c && c->is_live() ? c : nullptr;
}

ScreenRect square_at(const Vec2& centre, float side) {
  const Vec2 half(side * 0.5f);
  return ScreenRect{centre - half, centre + half};
}

// How an interactive image shows the state of the control on its object:
// a tint and a scale about its centre.
struct ControlLook {
  Vec4 tint{1.f};
  float scale = 1.f;
};

ControlLook control_look(const GameObject& object) {
  ControlLook look;
  if (const Button* button = live<Button>(object)) {
    if (!button->interactable) {
      look.tint = button->disabled_color;
    } else if (button->is_pressed()) {
      look = {button->pressed_color, button->pressed_scale};
    } else if (button->is_hovered()) {
      look = {button->hover_color, button->hover_scale};
    }
  }
  // Being held replaces the whole tint, including one a Button on the same object has just set,
  // but leaves that Button's scale.
  if (const OnScreenButton* touch = live<OnScreenButton>(object); touch && touch->held())
    look.tint = Vec4(Vec3(UiDrawList::kPressedShade), 1.f);
  // A slider's track, and its fill and handle below it, fade together.
  const GameObject* parent = object.parent();
  const Slider* slider = live<Slider>(object);
  // Only the direct parent is tried, so images nested deeper below a slider do not fade with it.
  if (!slider && parent) slider = live<Slider>(*parent);
  // Multiplied in, so it stacks with an earlier tint: a disabled button's alpha of 0.5 becomes
  // 0.25.
  if (slider && !slider->interactable) look.tint.a *= UiDrawList::kNotInteractableAlpha;
  // Written as a negation so that NaN is caught along with zero and negative scales, which would
  // collapse or invert the rect.
  if (!(look.scale > 0.f)) look.scale = 1.f;
  return look;
}

ScreenRect scaled_about_centre(const ScreenRect& rect, float scale) {
  if (scale == 1.f) return rect;
  const Vec2 half = rect.size() * (0.5f * scale);
  return ScreenRect{rect.center() - half, rect.center() + half};
}

// The live components of type T in hierarchy order.
template <class T>
void each_live(const GameObject& object, std::vector<const T*>& out) {
  // An inactive object ends the descent, so its whole subtree is skipped.
  if (!object.active_in_hierarchy()) return;
  for (const auto& c : object.components())
    if (const auto* found = dynamic_cast<const T*>(c.get()); found && found->is_live()) out.push_back(found);
  for (const GameObject* child : object.children()) each_live<T>(*child, out);
}

// Draws `item` only inside `clip` as well as inside any clip it already has.
void clip_to(UiDrawItem& item, const ScreenRect& clip) {
  // Map icons arrive already clipped to their map's area; intersecting keeps that limit when the
  // map sits inside a scrolling viewport.
  item.clip = item.clipped ? item.clip.overlap(clip) : clip;
  item.clipped = true;
}

}  // namespace

float joystick_travel_px(const ScreenRect& rect) {
  const Vec2 size = rect.size();
  return 0.3f * std::min(size.x, size.y);
}

ScreenRect centred_square(const ScreenRect& rect) {
  const Vec2 size = rect.size();
  return square_at(rect.center(), std::min(size.x, size.y));
}

float map_pixels_per_m(const MiniMapController& map, const ScreenRect& rect) {
  const Vec2 size = rect.size();
  const float zoom = map.zoom > 0.f ? map.zoom : 1.f;
  // Half the shorter side covers the radius divided by the zoom: a 200 by 300 rect at zoom 2 shows
  // 25 m in 100 pixels, so 4 pixels per metre.
  return 0.5f * std::min(size.x, size.y) / (UiDrawList::kMapRadiusM / zoom);
}

MapView map_view_of(const MiniMapController& map, const ScreenRect& rect, float scale) {
  MapView view;
  view.map = &map;
  // The cap of a quarter of the shorter side keeps a tiny map from being inset away: a 20 pixel
  // square at scale 1 loses 5 pixels a side, not 6.
  const Vec2 inset(std::min(UiDrawList::kMapInsetPx * scale, 0.25f * std::min(rect.size().x, rect.size().y)));
  view.area = ScreenRect{rect.min + inset, rect.max - inset};
  const float pixels_per_m = map_pixels_per_m(map, rect);
  // The pixel scale comes from the full rect, so the inset trims ground instead of shrinking it: a
  // 200 pixel square at zoom 1 and scale 1 has 2 pixels per metre and a 188 pixel area, hence 47 m
  // each way.
  view.half_extent_m = pixels_per_m > 0.f ? 0.5f * view.area.size() / pixels_per_m : Vec2(0.f);
  if (const GameObject* centre = map.follow.get()) view.centre = centre->position();
  return view;
}

void UiDrawList::build(const World& world, const Vec2& screen_size, const SpriteArt* art) {
  items_.clear();
  map_views_.clear();
  walker_.walk(world, screen_size,
               [&](const GameObject& object, const ScreenRect& rect, float scale, const UiViewport& viewport) {
                 // An index, because the pushes in add_object may reallocate the vector and would
                 // invalidate a pointer or iterator.
                 const size_t first = items_.size();
                 const Vec2 shift = add_object(object, rect, scale, art);
                 if (viewport.clips())
                   for (size_t i = first; i < items_.size(); ++i) clip_to(items_[i], viewport.clip);
                 return shift;
               });
}

Vec2 UiDrawList::add_object(const GameObject& object, const ScreenRect& rect, float scale, const SpriteArt* art) {
  const OnScreenJoystick* stick = live<OnScreenJoystick>(object);
  const GameObject* parent = object.parent();
  const bool knob = parent && live<OnScreenJoystick>(*parent);

  if (const Image* image = live<Image>(object)) {
    const bool picture = !image->sprite.empty() && art && art->has_picture(image->sprite.name);
    const ControlLook look = control_look(object);
    UiDrawItem item;
    item.source = image;
    item.color = image->color * look.tint;
    item.rect = scaled_about_centre(rect, look.scale);
    if (!picture && (stick || knob)) {
      item.shape = stick ? UiDrawItem::Shape::Ring : UiDrawItem::Shape::Disc;
      item.rect = centred_square(rect);
    } else {
      item.sprite = picture ? &image->sprite.name : nullptr;
      if (image->filled) {
        item.fill = image->fill_amount();
        item.fill_method = image->fill_method;
      }
    }
    items_.push_back(item);
  }

  Vec2 shift(0.f);
  if (stick) {
    shift = stick->value() * joystick_travel_px(rect);
    if (!object.get_component<Image>())
      items_.push_back(UiDrawItem{.shape = UiDrawItem::Shape::Ring, .rect = centred_square(rect),
                                  .color = Vec4(1.f, 1.f, 1.f, 0.6f), .source = stick});
    bool has_knob = false;
    // Any active child counts as the knob, whatever components it has.
    for (const GameObject* child : object.children()) has_knob = has_knob || child->active_in_hierarchy();
    if (!has_knob) {
      // At a deflection of 1 this disc just touches the ring's edge: in a 100 pixel square its
      // centre is 30 pixels out and its radius is 20.
      const float side = 0.4f * std::min(rect.size().x, rect.size().y);
      items_.push_back(UiDrawItem{.shape = UiDrawItem::Shape::Disc, .rect = square_at(rect.center() + shift, side),
                                  .color = Vec4(1.f, 1.f, 1.f, 0.85f), .source = stick});
    }
  }

  if (const MiniMapController* map = live<MiniMapController>(object)) add_map(*map, rect, scale, art);

  if (const TextLabel* label = live<TextLabel>(object); label && !label->text().empty()) {
    items_.push_back(UiDrawItem{.shape = UiDrawItem::Shape::Text, .rect = rect, .color = label->color,
                                .text = &label->text(), .font_px = label->font_size * scale,
                                .alignment = label->alignment, .source = label});
  }

  if (const Button* button = live<Button>(object); button && button->has_focus())
    add_focus_frame(*button, rect, scale, button->focus_color);
  else if (const Slider* slider = live<Slider>(object); slider && slider->has_focus())
    add_focus_frame(*slider, rect, scale, slider->focus_color);
  return shift;
}

void UiDrawList::add_focus_frame(const Component& source, const ScreenRect& rect, float scale, const Vec4& color) {
  const ScreenRect inner{rect.min - Vec2(kFocusGapPx * scale), rect.max + Vec2(kFocusGapPx * scale)};
  const ScreenRect outer{inner.min - Vec2(kFocusFramePx * scale), inner.max + Vec2(kFocusFramePx * scale)};
  // Top and bottom span the full outer width while left and right fill only the height between
  // them, so the corners are not drawn twice and a translucent colour stays even.
  const ScreenRect sides[] = {
      {outer.min, Vec2(outer.max.x, inner.min.y)},                         // bottom
      {Vec2(outer.min.x, inner.max.y), outer.max},                         // top
      {Vec2(outer.min.x, inner.min.y), Vec2(inner.min.x, inner.max.y)},    // left
      {Vec2(inner.max.x, inner.min.y), Vec2(outer.max.x, inner.max.y)},    // right
  };
  for (const ScreenRect& side : sides)
    items_.push_back(UiDrawItem{.shape = UiDrawItem::Shape::Rect, .rect = side, .color = color, .source = &source});
}

void UiDrawList::add_map(const MiniMapController& map, const ScreenRect& rect, float scale, const SpriteArt* art) {
  const MapView view = map_view_of(map, rect, scale);
  // A map with no area adds neither a view nor an item, which keeps the two lists matched.
  if (view.area.size().x <= 0.f || view.area.size().y <= 0.f) return;
  map_views_.push_back(view);
  items_.push_back(UiDrawItem{.shape = UiDrawItem::Shape::MapView, .rect = view.area, .source = &map});

  collect_map_entries(map);
  const float pixels_per_m = map_pixels_per_m(map, rect);
  const Vec2 centre = view.area.center();
  for (const MapEntry& entry : map_entries_) {
    const ScreenRect icon = square_at(centre + entry.offset_m * pixels_per_m, kMapIconPx * scale * entry.icon_size);
    // Strict comparisons drop an icon that merely touches the edge, since clipping would leave
    // nothing of it.
    const bool overlaps = icon.max.x > view.area.min.x && icon.min.x < view.area.max.x &&
                          icon.max.y > view.area.min.y && icon.min.y < view.area.max.y;
    if (!overlaps) continue;
    const bool picture = entry.icon && !entry.icon->empty() && art && art->has_picture(entry.icon->name);
    items_.push_back(UiDrawItem{.shape = picture ? UiDrawItem::Shape::Rect : UiDrawItem::Shape::Disc,
                                .rect = icon,
                                .color = entry.color,
                                .sprite = picture ? &entry.icon->name : nullptr,
                                .source = entry.source,
                                .clipped = true,
                                .clip = view.area});
  }
  // Pushed after the icons, so the centre ring stays visible over any that crowd it.
  if (map.follow)
    items_.push_back(UiDrawItem{.shape = UiDrawItem::Shape::Ring, .rect = square_at(centre, 16.f * scale),
                                .color = Vec4(1.f), .source = &map, .clipped = true, .clip = view.area});
}

void UiDrawList::collect_map_entries(const MiniMapController& map) {
  const World& world = map.world();
  // The cached pointers are used below without another liveness check, so this relies on the
  // structure version moving whenever a marker or item is added, destroyed or changes liveness.
  if (sources_world_ != &world || sources_version_ != world.structure_version()) {
    sources_world_ = &world;
    sources_version_ = world.structure_version();
    map_markers_.clear();
    map_items_.clear();
    for (const GameObject* root : world.roots()) each_live<MapMarker>(*root, map_markers_);
    for (const GameObject* root : world.roots()) each_live<MapItem>(*root, map_items_);
  }
  // Rebuilt on every call even when the cache holds, because positions move between frames and the
  // offsets depend on which map is asking.
  map_entries_.clear();
  for (const MapMarker* m : map_markers_)
    map_entries_.push_back(MapEntry{m, &m->icon, m->color, 1.f, map.map_offset(m->game_object().position())});
  for (const MapItem* i : map_items_)
    map_entries_.push_back(
        MapEntry{i, &i->icon, Vec4(1.f), i->icon_size, map.map_offset(i->game_object().position())});
}

}  // namespace engine
