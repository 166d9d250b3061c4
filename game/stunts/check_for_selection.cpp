/*
 * Shows one of two object lists according to the saved mode.
 */
#include "game/stunts/check_for_selection.h"

#include "game/progress/store.h"

namespace game {

namespace {
constexpr int kStuntMode = 3;

void set_all_active(engine::List<engine::Ref<engine::GameObject>>& objects, bool active) {
  for (engine::Ref<engine::GameObject>& o : objects) o->set_active(active);
}
}  // namespace

void CheckForSelection::on_start() {
  const bool stunt = store_of(*this).read_int("Mode") == kStuntMode;
  // Hiding comes first, so an object listed in both ends up shown.
  set_all_active(stunt ? ambulanceThings : carsThings, false);
  set_all_active(stunt ? carsThings : ambulanceThings, true);
}

}  // namespace game
