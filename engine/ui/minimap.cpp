/*
 * Gathers the icons of a map from the live markers and items on active objects. Each entry refers
 * back to its component's icon and carries a ground-plane offset from map_offset(), so the list
 * has to be collected again to follow movement. Nothing is filtered by distance or zoom here.
 */
#include "engine/ui/minimap.h"

#include "engine/core/world.h"

namespace engine {

void MapMarker::reflect(TypeBuilder<MapMarker>& t) {
  t.field<&MapMarker::icon>("icon").field<&MapMarker::color>("color");
}

void MapItem::reflect(TypeBuilder<MapItem>& t) {
  t.field<&MapItem::icon>("icon").field<&MapItem::icon_size>("icon_size");
}

// Height is dropped: following an object at (10, 5, 20), the point (13, 0, 16) gives (3, -4).
Vec2 MiniMapController::map_offset(const Vec3& world_position) const {
  const GameObject* centre = follow.get();
  const Vec3 d = world_position - (centre ? centre->position() : Vec3(0.f));
  return Vec2(d.x, d.z);
}

void MiniMapController::collect_entries(std::vector<MapEntry>& out) const {
  out.clear();
  const World& w = world();
  w.for_each_object([&](GameObject& o) {
    if (!o.active_in_hierarchy()) return;
    for (const auto& c : o.components()) {
      const auto* marker = dynamic_cast<const MapMarker*>(c.get());
      if (!marker || !marker->is_live()) continue;
      out.push_back(MapEntry{marker, &marker->icon, marker->color, 1.f, map_offset(o.position())});
    }
  });
  // A separate pass puts items after all markers; an object carrying both gets an entry from each
  // pass.
  w.for_each_object([&](GameObject& o) {
    if (!o.active_in_hierarchy()) return;
    for (const auto& c : o.components()) {
      const auto* item = dynamic_cast<const MapItem*>(c.get());
      if (!item || !item->is_live()) continue;
      out.push_back(MapEntry{item, &item->icon, Vec4(1.f), item->icon_size, map_offset(o.position())});
    }
  });
}

void MiniMapController::reflect(TypeBuilder<MiniMapController>& t) {
  t.field<&MiniMapController::follow>("follow").field<&MiniMapController::zoom>("zoom");
}

}  // namespace engine
