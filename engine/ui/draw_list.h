#pragma once
// UiDrawList: what the 2D interface looks like this frame, as a list of
// shapes in drawing order (later items over earlier ones), built from every
// live canvas by the UiWalker. No GL here: the renderer turns the list into
// triangles, and tests read it as it is.
//
// What each object shows, in this order:
//   Image          its sprite (the sprite's picture when the catalogue gives
//                  it a file, else a plain rectangle) tinted by `color`; a
//                  filled image only its fill_amount part. On a Button (a
//                  Toggle too) it takes the tint and scale of the button's
//                  state (button.h: not interactable, pressed, under the
//                  mouse); on an OnScreenButton it darkens while held; on a
//                  Slider and its children (fill, handle) it fades while the
//                  slider is not interactable.
//   OnScreenJoystick  a ring; its children (the knob) follow the stick, a
//                  knob disc when it has none. Without pictures the
//                  joystick's own image draws as the ring and its
//                  children's images as discs.
//   MiniMapController the map: a MapView item, the ground seen from above
//                  centred on the followed object (the renderer fills it),
//                  inset by kMapInsetPx so the object's own image frames it;
//                  then an icon for each of the map's markers and items at
//                  its map position, clipped to the map's area: the sprite's
//                  picture when it has one (tinted by a marker's colour),
//                  else a disc; and a ring at the centre when it follows
//                  something.
//   TextLabel      its text in its rect.
//   focus          a Button or Slider with the keys' focus: a frame of its
//                  focus_color around its rect, four plain rects kFocusGapPx
//                  outside it and kFocusFramePx thick, after the rest of the
//                  object (its children draw later).
//
// Everything inside a ScrollContent's viewport is clipped to it (ui_walk.h).
#include <string>
#include <vector>

#include "engine/ui/minimap.h"
#include "engine/ui/ui_walk.h"

namespace engine {

struct UiDrawItem {
  // MapView: the top-down picture of the map in map_views() of this source.
  enum class Shape : uint8_t { Rect, Disc, Ring, Text, MapView };

  Shape shape = Shape::Rect;
  ScreenRect rect;                       // screen pixels, origin bottom-left
  Vec4 color{1.f};                       // RGBA, each 0..1, tint included
  const std::string* sprite = nullptr;   // Rect: the sprite with a picture; nullptr: plain colour
  float fill = 1.f;                      // Rect: the part shown, 0..1
  int32_t fill_method = 0;               // Rect: Image::FillMethod
  const std::string* text = nullptr;     // Text: UTF-8
  float font_px = 0.f;                   // Text: size in screen pixels
  int32_t alignment = 0;                 // Text: TextLabel::Alignment
  const Component* source = nullptr;     // the component drawn
  bool clipped = false;                  // drawn only inside `clip`
  ScreenRect clip{};                     // screen pixels, when clipped
};

// What a mini-map's top-down view covers: the part of the screen it is drawn
// in and the ground it shows there.
struct MapView {
  const MiniMapController* map = nullptr;
  ScreenRect area;        // screen pixels
  Vec3 centre{0.f};       // world point at the area's centre: the followed object (else the origin)
  Vec2 half_extent_m{1.f};  // metres of ground from the centre to the area's edges: x along world +x, y along +z
};

// Which sprites have a picture to draw (the render assets know); without
// one, every sprite draws as its plain rectangle.
class SpriteArt {
 public:
  virtual ~SpriteArt() = default;
  virtual bool has_picture(const std::string& sprite) const = 0;
};

class UiDrawList {
 public:
  // Tint multipliers of interactive images (a Button's are its own fields).
  static constexpr float kPressedShade = 0.7f;        // RGB while an OnScreenButton is held
  // The focus frame, in reference pixels.
  static constexpr float kFocusGapPx = 4.f;
  static constexpr float kFocusFramePx = 4.f;
  static constexpr float kNotInteractableAlpha = 0.5f;
  // Metres of ground from the map's centre to its rect's nearer edge at zoom 1.
  static constexpr float kMapRadiusM = 50.f;
  // Reference pixels between a map's rect and the view inside it.
  static constexpr float kMapInsetPx = 6.f;
  // Reference pixels across a map icon of icon_size 1.
  static constexpr float kMapIconPx = 12.f;

  // Rebuilds the list. Text and sprite pointers point into the components:
  // valid until the world next changes.
  void build(const World& world, const Vec2& screen_size, const SpriteArt* art = nullptr);
  // Appends an item after the interface (overlays).
  void add(const UiDrawItem& item) { items_.push_back(item); }
  void clear() { items_.clear(); }

  const std::vector<UiDrawItem>& items() const { return items_; }
  // The shown mini-maps, in drawing order.
  const std::vector<MapView>& map_views() const { return map_views_; }

 private:
  Vec2 add_object(const GameObject& object, const ScreenRect& rect, float scale, const SpriteArt* art);
  void add_focus_frame(const Component& source, const ScreenRect& rect, float scale, const Vec4& color);
  void add_map(const MiniMapController& map, const ScreenRect& rect, float scale, const SpriteArt* art);
  // The map's entries this frame (what MiniMapController::collect_entries
  // gives) from the live markers and items, which are gathered again only
  // when the scene changed shape (World::structure_version).
  void collect_map_entries(const MiniMapController& map);

  UiWalker walker_;
  std::vector<UiDrawItem> items_;
  std::vector<MapEntry> map_entries_;
  const World* sources_world_ = nullptr;
  uint64_t sources_version_ = 0;
  std::vector<const MapMarker*> map_markers_;
  std::vector<const MapItem*> map_items_;
  std::vector<MapView> map_views_;
};

// The view of `map` drawn in `rect` with `scale` screen pixels per reference
// pixel: the rect inset by kMapInsetPx, at the zoom's scale (see
// kMapRadiusM), centred on the followed object.
MapView map_view_of(const MiniMapController& map, const ScreenRect& rect, float scale);
// Screen pixels per metre of ground of a map drawn in `rect`.
float map_pixels_per_m(const MiniMapController& map, const ScreenRect& rect);

// How far a joystick's knob travels from the centre at full deflection, in
// pixels, for a joystick drawn in `rect`.
float joystick_travel_px(const ScreenRect& rect);
// The square of side min(width, height) centred in `rect`.
ScreenRect centred_square(const ScreenRect& rect);

}  // namespace engine
