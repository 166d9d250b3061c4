/*
 * Picks a panel at random and hides a pillar by saved level.
 */
#include "game/scene_utils/object_toggles.h"

#include "engine/core/world.h"
#include "game/progress/store.h"

namespace game {

void OnRandomPanel::on_enable() {
  set_all_active(panels, false);
  // The upper bound is excluded: the index is 0 or 1.
  engine::GameObject* chosen = panels[world().random().range(0, 2)].get();
  if (chosen) chosen->set_active(true);
}

void OffPillar::on_start() {
  if (store_of(*this).read_int("CurrentLevel") == 0) pillar->set_active(false);
}

}  // namespace game
