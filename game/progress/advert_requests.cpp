/*
 * Passes the enabling of a panel on to the world's advert service; the other hook only writes a
 * log line.
 */
#include "game/progress/advert_requests.h"

#include "engine/core/world.h"
#include "engine/services/services.h"

namespace game {

void on_Exit::on_enable() { world().services().adverts.show_exit_interstitial(); }

void HideNative::on_start() { log().info("Hide All Ads"); }

}  // namespace game
