#pragma once
// The level lists of the mode and level selection screen. All three modes
// share one list of level buttons, each at its level list index: City level
// n at n, Jungle level n at 10 + n, Stunt level n at 20 + n.
//
// A level button has a child "Lock", its lock overlay, shown while the level
// is locked; a child "Chosen", the marker of the level just chosen; and a
// ClipPlayer, its pulse animation, enabled on the button of the mode's
// current level. The level's unlock counter and current level are in the
// saved progress, under the keys of the mode in "Mode" (see LevelListMode).
//
// Choosing an open level stores it as the mode's current level, marks it,
// shows the loading overlay and loads the vehicle selection 3 s later. Any
// "Mode" other than 1, 2 or 3 makes every operation that depends on the mode
// do nothing.
#include <string>
#include <vector>

#include "engine/core/reflection.h"
#include "engine/ui/text_label.h"

namespace game {

// Where a mode's levels stand in the list of level buttons and what the
// saved progress keeps for it.
struct LevelListMode {
  int offset;             // level list index of the mode's level 0
  const char* lock_key;   // unlock counter: the highest level that may be played
  const char* level_key;  // the level chosen or being played
  int last_level;         // its highest level number
};
// Mode 1 (City), 2 (Jungle) or 3 (Stunt); nullptr for any other number.
const LevelListMode* level_list_mode(int mode);

class KX_LevelSelection : public engine::Component {
 public:
  static constexpr int kLevelButtonCount = 35;      // 10 City, 10 Jungle, 15 Stunt
  static constexpr int kHighlightsPerMode = 10;     // entries offset .. offset + 9
  static constexpr int kHighlightCount = 30;        // Stunt levels 10 to 14 have none
  static constexpr float kVehicleSceneDelay = 3.f;  // game seconds from a choice to the vehicle scene
  static constexpr int kVehicleSelectionScene = 3;
  static constexpr const char* kLockChild = "Lock";
  static constexpr const char* kChosenChild = "Chosen";

  engine::List<engine::Ref<engine::GameObject>> Levels;            // level buttons, by level list index
  engine::List<engine::Ref<engine::GameObject>> buttonHighlights;  // highlight frames, by level list index
  engine::Ref<engine::GameObject> loading;                         // shown once a level is chosen
  engine::Ref<engine::TextLabel> coinsText;                        // the coin balance

  void on_start() override;

  // Takes the lock overlay and the chosen marker off every open level of
  // the mode, and sets the button of its current level pulsing.
  void LevelsUnlocked();
  // Chooses level `n` of the mode, if it is open (see the top of the file).
  void Level_Selection(int n);
  // The vehicle selection loads kVehicleSceneDelay game seconds later.
  void Gameplay();
  void ChalChalain();
  // Shows the highlight of level `n` of the mode and hides the mode's others.
  void ButtonHighlighters(int n);
  // The level list's back button; its own bindings switch the panels.
  void LevelsBack();

  // Every level button has its "Lock" and "Chosen" children and its pulse.
  static void check_data(const KX_LevelSelection& selection, std::vector<std::string>& problems);
  static void reflect(engine::TypeBuilder<KX_LevelSelection>& t);
};

}  // namespace game
