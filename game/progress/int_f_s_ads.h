#pragma once
// On an outcome or pause panel: each time the panel is shown it asks for an
// interstitial advert, the fail-or-success one (complete and fail panels) or
// the pause one (pause panel).
#include "engine/core/reflection.h"

namespace game {

class Int_F_S_Ads : public engine::Component {
 public:
  bool F_S_Check = false;  // true: the fail-or-success interstitial; false: the pause interstitial

  void on_enable() override;

  static void reflect(engine::TypeBuilder<Int_F_S_Ads>& t) { t.field<&Int_F_S_Ads::F_S_Check>("F_S_Check"); }
};

}  // namespace game
