#pragma once
// Dresses the gameplay scene for the mode being played ("Mode"), when first
// activated. The scene saves the rescue manager disabled and the stunt-only
// objects inactive, so that neither manager runs in the wrong mode; this is
// the one component that turns them on.
//   Stunt mode (3): the stunt-only objects on (the stunt manager among them),
//     the rescue-only objects off, the pause button and the level timer on,
//     the rescue manager's TimeCount set (the stunt timer runs on it; the
//     manager itself stays disabled) and the stunt sky.
//   Any other mode (none chosen yet included): the rescue manager enabled
//     (its level start runs), the stunt-only objects off, the rescue-only
//     objects on and the rescue sky; the pause button and the timer are left
//     as they are.
#include "engine/core/reflection.h"
#include "engine/render/material.h"

namespace game {

class KX_GameManager;

class CheckForMode : public engine::Component {
 public:
  engine::Ref<KX_GameManager> managerScript;
  engine::Ref<engine::GameObject> pauseBt;
  engine::Ref<engine::GameObject> timer;  // the level timer display (TimerScript)
  engine::List<engine::Ref<engine::GameObject>> megaRampThings;  // Stunt mode only
  engine::List<engine::Ref<engine::GameObject>> cityJungle;      // City and Jungle mode only
  engine::MaterialRef stuntSky, rescueSky;

  void on_start() override;

  static void reflect(engine::TypeBuilder<CheckForMode>& t) {
    t.field<&CheckForMode::managerScript>("managerScript")
        .field<&CheckForMode::pauseBt>("pauseBt")
        .field<&CheckForMode::timer>("timer")
        .field<&CheckForMode::megaRampThings>("megaRampThings")
        .field<&CheckForMode::cityJungle>("cityJungle")
        .field<&CheckForMode::stuntSky>("stuntSky")
        .field<&CheckForMode::rescueSky>("rescueSky");
  }

 private:
  void use_sky(const engine::MaterialRef& sky);
};

}  // namespace game
