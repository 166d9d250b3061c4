/*
 * Reads the saved mode once and switches the two sets of scene objects, the managers' state and
 * the sky to match. The order of the switches matters in the Stunt branch.
 */
#include "game/stunts/check_for_mode.h"

#include "engine/core/world.h"
#include "engine/render/scene_settings.h"
#include "game/progress/store.h"
#include "game/rescue/kx_game_manager.h"
#include "game/scene_utils/object_lists.h"

namespace game {

namespace {
constexpr int kStuntMode = 3;
}  // namespace

void CheckForMode::on_start() {
  if (store_of(*this).read_int("Mode") == kStuntMode) {
    // The stunt manager comes on before the timer, which reads its limits.
    set_all_active(megaRampThings, true);
    set_all_active(cityJungle, false);
    pauseBt->set_active(true);
    timer->set_active(true);
    // EndPointCheck also reads this flag and ignores the finish while it is false.
    managerScript->TimeCount = true;
    use_sky(stuntSky);
  } else {
    managerScript->set_enabled(true);
    set_all_active(megaRampThings, false);
    set_all_active(cityJungle, true);
    use_sky(rescueSky);
  }
}

void CheckForMode::use_sky(const engine::MaterialRef& sky) {
  // Without a SceneSettings object the sky stays as it was.
  if (auto* look = world().find_object_of_type<engine::SceneSettings>()) look->sky_material = sky;
}

}  // namespace game
