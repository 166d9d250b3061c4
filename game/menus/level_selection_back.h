#pragma once
// On the back button of a level list: hides the list and what holds it and
// shows the mode panel again, which so takes a mode button again. Bound
// after KX_LevelSelection.LevelsBack, which sends the back event.
#include "engine/core/reflection.h"

namespace game {

class LevelListBack : public engine::Component {
 public:
  engine::List<engine::Ref<engine::GameObject>> hide;  // deactivated first, in order
  engine::List<engine::Ref<engine::GameObject>> show;  // then activated, in order

  void Back();

  static void reflect(engine::TypeBuilder<LevelListBack>& t) {
    t.field<&LevelListBack::hide>("hide").field<&LevelListBack::show>("show").op<&LevelListBack::Back>("Back");
  }
};

}  // namespace game
