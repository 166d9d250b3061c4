#pragma once
// The splash screen (scene 0). On the first launch it shows the privacy
// notice and marks it shown ("Consent" = 1) at once, so a player who quits on
// the notice is not asked again; the main menu follows 4 s after the notice's
// continue button. On every later launch the notice is skipped and the main
// menu follows 4 s after the splash opens.
#include <string>

#include "engine/core/reflection.h"

namespace game {

class LoadSplash : public engine::Component {
 public:
  static constexpr float kMenuDelayS = 4.f;  // game seconds from MainMenu to the menu's load
  static constexpr int kMainMenuScene = 1;

  engine::Ref<engine::GameObject> consent;  // the privacy notice panel, shown when the scene opens
  std::string privacyPolicyUrl;             // the splash's own privacy policy page (http or https)

  void on_start() override;
  void MainMenu();       // the notice's continue button: hides it, the menu loads 4 s later
  void NextScene();      // loads the main menu
  void PrivacyPolicy();  // the notice's link: opens privacyPolicyUrl

  static void reflect(engine::TypeBuilder<LoadSplash>& t) {
    t.field<&LoadSplash::consent>("consent")
        .field<&LoadSplash::privacyPolicyUrl>("privacyPolicyUrl")
        .op<&LoadSplash::MainMenu>("MainMenu")
        .op<&LoadSplash::NextScene>("NextScene")
        .op<&LoadSplash::PrivacyPolicy>("PrivacyPolicy");
  }
};

}  // namespace game
