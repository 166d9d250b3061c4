#pragma once
// The main menu (scene 1, "KX_MainMenu"): the coin balance, Play, the store
// pages, the privacy policy and leaving the game. The menu's buttons are
// bound to these operations; the exit button also shows the exit
// confirmation panel through its own binding (that panel asks for the exit
// interstitial, see on_Exit). Events follow the statistics sending rule.
//
// The three link addresses are scene data; each opens through the device
// (http and https only, never through a shell).
#include <string>

#include "engine/core/reflection.h"
#include "engine/ui/text_label.h"

namespace game {

class KX_MainMenuHandler : public engine::Component {
 public:
  static constexpr int kModeSelectionScene = 2;

  engine::Ref<engine::TextLabel> coinsText;  // the coin balance, plain decimal digits
  std::string storePageUrl;                  // the game's page in the app store (RateUs)
  std::string makerPageUrl;                  // the maker's page in the app store (MoreGames)
  std::string privacyPolicyUrl;              // the privacy policy page (Privacy)

  void on_start() override;  // time scale 1, the balance, "MainMenu_Started"

  void MenuPlayBt();  // "Menu_Play", then the mode and level selection
  void ExitBt();      // "Exit"
  void ExitNo();      // "Exit_No"
  void Quit();        // "Exit_Yes", then the application ends
  void RateUs();
  void MoreGames();
  void Privacy();
  // Operations the scene may bind; they have no effect.
  void ButtonHighlighters(int) {}
  void HideBanner() {}

  static void reflect(engine::TypeBuilder<KX_MainMenuHandler>& t);

 private:
  void open(const std::string& url);
};

}  // namespace game
