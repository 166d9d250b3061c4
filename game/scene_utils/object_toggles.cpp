#include "game/scene_utils/object_toggles.h"

#include "engine/core/world.h"
#include "game/progress/store.h"

namespace game {

void set_all_active(const engine::List<engine::Ref<engine::GameObject>>& objects, bool active) {
  for (const engine::Ref<engine::GameObject>& entry : objects)
    if (engine::GameObject* object = entry.get()) object->set_active(active);
}

void OnRandomPanel::on_enable() {
  set_all_active(panels, false);
  engine::GameObject* chosen = panels[world().random().range(0, 2)].get();
  if (chosen) chosen->set_active(true);
}

void OffPillar::on_start() {
  if (store_of(*this).read_int("CurrentLevel") == 0) pillar->set_active(false);
}

}  // namespace game
