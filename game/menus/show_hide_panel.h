#pragma once
// Lets a button show or hide a panel: the panel carries this component and
// the button's binding names the panel with Show or Hide (the exit
// confirmation, the rate-us panel, the settings).
#include "engine/core/reflection.h"

namespace game {

class ShowHidePanel : public engine::Component {
 public:
  void Show() { game_object().set_active(true); }
  void Hide() { game_object().set_active(false); }

  static void reflect(engine::TypeBuilder<ShowHidePanel>& t) {
    t.op<&ShowHidePanel::Show>("Show").op<&ShowHidePanel::Hide>("Hide");
  }
};

}  // namespace game
