/*
 * Ties scene objects to the rescue manager's mini-map, which AssignMapTarget and MapCheck both
 * reach through minimap_object. A missing manager, map or component ends the work quietly.
 */
#include "game/scene_utils/map_components.h"

#include "engine/ui/minimap.h"
#include "game/progress/store.h"
#include "game/rescue/kx_game_manager.h"

namespace game {

namespace {

constexpr int kStuntMode = 3;

// The rescue manager's mini-map object; nullptr without a rescue manager.
engine::GameObject* minimap_object() {
  KX_GameManager* manager = KX_GameManager::instance.get();
  return manager ? manager->VehicleMinimap.get() : nullptr;
}

}  // namespace

void AssignMapTarget::on_enable() {
  // Leaves the map's follow target untouched in Stunt mode.
  if (store_of(*this).read_int("Mode") == kStuntMode) return;
  engine::GameObject* map = minimap_object();
  auto* controller = map ? map->get_component<engine::MiniMapController>() : nullptr;
  if (controller) controller->set_follow(&game_object());
}

void MapCheck::CrossCheck() {
  engine::GameObject* map = minimap_object();
  if (!map || !map->active_self()) return;
  // The marker is switched on here but not off again when the map goes away.
  if (auto* marker = game_object().get_component<engine::MapMarker>()) marker->set_enabled(true);
}

void MapIconCheck::reset_icon() {
  // Destruction may follow a disable and run this twice; writing 1 again changes nothing.
  if (auto* item = game_object().get_component<engine::MapItem>()) item->icon_size = 1.f;
}

}  // namespace game
