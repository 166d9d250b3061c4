#pragma once
// The mode panel of the mode and level selection screen: one button per
// mode (1 City, 2 Jungle, 3 Stunt). Pressing one stores the mode, hides the
// panel and shows that mode's level list; the panel takes one press each
// time it is shown. Its back button returns to the main menu.
#include <string>
#include <vector>

#include "engine/core/reflection.h"
#include "engine/ui/button.h"

namespace game {

class ModeSelection : public engine::Component {
 public:
  static constexpr int kModeCount = 3;
  static constexpr int kMainMenuScene = 1;

  engine::List<engine::Ref<engine::GameObject>> locks;   // lock overlays of the mode buttons, in mode order
  engine::List<engine::Ref<engine::Button>> modesBt;     // the mode buttons, in mode order, each with a pulse
  engine::Ref<engine::GameObject> modeSelection;         // the mode panel
  engine::Ref<engine::GameObject> ambulanceLevels;       // the container of the level lists
  engine::List<engine::Ref<engine::GameObject>> levels;  // the level list of mode n at n - 1
  bool pressed = false;  // a mode button was handled since the component was last enabled

  // Time back to real speed, audio un-paused, a press taken again; a fresh
  // installation's "Mode" 0 becomes 1.
  void on_enable() override;

  // Mode button `n` (1 to 3; any other number does nothing).
  void OnClick(int n);
  void GotoMenu();
  // "ModeLock" modes shown unlocked, counted from mode 1; nothing writes it.
  void MissionsUnlocked();

  // Every mode button carries its pulse animation (a ClipPlayer).
  static void check_data(const ModeSelection& selection, std::vector<std::string>& problems);
  static void reflect(engine::TypeBuilder<ModeSelection>& t);
};

}  // namespace game
