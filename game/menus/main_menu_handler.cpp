/*
 * Reports menu actions as statistics events and passes those with a further effect to the world or
 * the device. Buttons reach the operations by the names given in reflect, and the three link
 * operations share open.
 */
#include "game/menus/main_menu_handler.h"

#include <string>

#include "engine/core/world.h"
#include "engine/services/services.h"
#include "game/progress/statistics_events.h"
#include "game/progress/store.h"

namespace game {

void KX_MainMenuHandler::reflect(engine::TypeBuilder<KX_MainMenuHandler>& t) {
  using H = KX_MainMenuHandler;
  t.field<&H::coinsText>("coinsText")
      .field<&H::storePageUrl>("storePageUrl")
      .field<&H::makerPageUrl>("makerPageUrl")
      .field<&H::privacyPolicyUrl>("privacyPolicyUrl")
      .op<&H::MenuPlayBt>("MenuPlayBt")
      .op<&H::ExitBt>("ExitBt")
      .op<&H::ExitNo>("ExitNo")
      .op<&H::Quit>("Quit")
      .op<&H::RateUs>("RateUs")
      .op<&H::MoreGames>("MoreGames")
      .op<&H::Privacy>("Privacy")
      .op<&H::ButtonHighlighters>("ButtonHighlighters")
      .op<&H::HideBanner>("HideBanner");
}

void KX_MainMenuHandler::on_start() {
  // The menu runs at normal speed whatever time scale was in force before it.
  world().set_time_scale(1.f);
  coinsText->set_text(std::to_string(store_of(*this).read_int("Coins")));
  send_statistics_event(world(), "MainMenu_Started");
}

void KX_MainMenuHandler::MenuPlayBt() {
  // The event goes out before the load is requested, while the menu is still the current scene.
  send_statistics_event(world(), "Menu_Play");
  world().load_scene(kModeSelectionScene);
}

void KX_MainMenuHandler::ExitBt() { send_statistics_event(world(), "Exit"); }

void KX_MainMenuHandler::ExitNo() { send_statistics_event(world(), "Exit_No"); }

void KX_MainMenuHandler::Quit() {
  // Sending comes before the quit request, so the event does not rely on code running after it.
  send_statistics_event(world(), "Exit_Yes");
  world().services().device.request_quit();
}

void KX_MainMenuHandler::RateUs() { open(storePageUrl); }
void KX_MainMenuHandler::MoreGames() { open(makerPageUrl); }
void KX_MainMenuHandler::Privacy() { open(privacyPolicyUrl); }

// The address is passed on unchanged, so each link field must hold a complete one.
void KX_MainMenuHandler::open(const std::string& url) { world().services().device.open_link(url); }

}  // namespace game
