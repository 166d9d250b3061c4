/*
 * Hands the given address unchanged to the device service, which does the opening.
 */
#include "game/scene_utils/cross_banner_calling.h"

#include "engine/core/world.h"
#include "engine/services/services.h"

namespace game {

void CrossBannerCalling::GotoLink(const std::string& url) { world().services().device.open_link(url); }

}  // namespace game
