/*
 * Picks one of two interstitials whenever its panel is enabled. The flag is read afresh each time,
 * so a change to it counts from the next showing.
 */
#include "game/progress/int_f_s_ads.h"

#include "engine/core/world.h"
#include "engine/services/services.h"

namespace game {

void Int_F_S_Ads::on_enable() {
  engine::Adverts& adverts = world().services().adverts;
  if (F_S_Check) adverts.show_fail_or_success_interstitial();
  else adverts.show_pause_interstitial();
}

}  // namespace game
