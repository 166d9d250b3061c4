#include "game/progress/load_splash.h"

#include "engine/core/world.h"
#include "engine/services/services.h"
#include "game/progress/store.h"

namespace game {

void LoadSplash::on_start() {
  world().set_time_scale(1.f);
  engine::ProgressStore& store = store_of(*this);
  if (store.read_int("Consent") == 1) {
    MainMenu();
    return;
  }
  store.write_int("Consent", 1);  // shown: the next launch skips the notice, whatever the player does now
}

void LoadSplash::MainMenu() {
  consent->set_active(false);
  call_later(&LoadSplash::NextScene, kMenuDelayS);
}

void LoadSplash::NextScene() { world().load_scene(kMainMenuScene); }

void LoadSplash::PrivacyPolicy() { world().services().device.open_link(privacyPolicyUrl); }

}  // namespace game
