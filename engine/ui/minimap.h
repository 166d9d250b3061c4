#pragma once
// The mini-map: an overlay map centred on one followed object, showing the
// objects that carry a MapMarker or a MapItem.
//
// Map positions are on the ground plane, in metres from the followed object
// (from the world origin while it follows nothing): x is the world's +x
// (right on the map), y the world's +z (up on the map). `zoom` is applied
// when the map is drawn, not here.
#include <vector>

#include "engine/core/reflection.h"
#include "engine/ui/sprite.h"

namespace engine {

// Shows its object on the map while it is live.
class MapMarker : public Component {
 public:
  Sprite icon;
  Vec4 color{1.f, 1.f, 1.f, 1.f};  // RGBA, each 0..1

  static void reflect(TypeBuilder<MapMarker>& t);
};

// An object on the map with a sized icon, shown while it is live.
class MapItem : public Component {
 public:
  Sprite icon;
  float icon_size = 1.f;  // times the map's normal icon size, >= 0

  static void reflect(TypeBuilder<MapItem>& t);
};

// One icon to draw on the map.
struct MapEntry {
  const Component* source = nullptr;  // the MapMarker or MapItem
  const Sprite* icon = nullptr;       // the source's icon; valid until the end of the frame
  Vec4 color{1.f, 1.f, 1.f, 1.f};
  float icon_size = 1.f;
  Vec2 offset_m{0.f};  // ground-plane position relative to the followed object, metres
};

class MiniMapController : public Component {
 public:
  Ref<GameObject> follow;  // the object the map centres on
  float zoom = 1.f;        // map scale, > 0: larger shows less ground

  void set_follow(GameObject* target) { follow = target; }

  // Replaces `out` with every live MapMarker, then every live MapItem, each
  // in hierarchy order. Reuses `out`'s storage.
  void collect_entries(std::vector<MapEntry>& out) const;
  // Ground-plane offset of a world position from the followed object.
  Vec2 map_offset(const Vec3& world_position) const;

  static void reflect(TypeBuilder<MiniMapController>& t);
};

}  // namespace engine
