#pragma once
// On a level list: each time the list is shown, its level selection takes
// the locks off the open levels of the mode being played.
#include "engine/core/reflection.h"
#include "game/menus/level_selection.h"

namespace game {

class ForLevelsUnlock : public engine::Component {
 public:
  engine::Ref<KX_LevelSelection> levelSelection;

  void on_enable() override { levelSelection->LevelsUnlocked(); }

  static void reflect(engine::TypeBuilder<ForLevelsUnlock>& t) {
    t.field<&ForLevelsUnlock::levelSelection>("levelSelection");
  }
};

}  // namespace game
