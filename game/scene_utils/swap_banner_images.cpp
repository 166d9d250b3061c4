/*
 * Cycles banner pictures in a coroutine and remembers which one is up, so that the button opens
 * the matching link. Surplus links pass the data check; too few are reported.
 */
#include "game/scene_utils/swap_banner_images.h"

#include "engine/core/world.h"
#include "engine/services/services.h"

namespace game {

void SwapBannerImages::check_data(const SwapBannerImages& banner, std::vector<std::string>& problems) {
  if (banner.urls.size() < banner.swapImges.size())
    problems.push_back("urls: one link per picture of swapImges needed, " + std::to_string(banner.swapImges.size()) +
                       " pictures and " + std::to_string(banner.urls.size()) + " links");
}

void SwapBannerImages::on_enable() {
  count = 0;
  urlCount = 0;
  // With a single picture both indexes stay 0, so the button opens urls[0].
  if (swapImges.size() > 1) start_sequence(cycle());
}

engine::Sequence SwapBannerImages::cycle() {
  for (;;) {
    sourceImg->sprite = swapImges[count];
    urlCount = count;
    // With three pictures, showing index 2 wraps count to 0 while urlCount stays 2.
    if (++count >= static_cast<int32_t>(swapImges.size())) count = 0;
    co_await engine::wait(kShowS);
  }
}

void SwapBannerImages::GotoLink() { world().services().device.open_link(urls[urlCount]); }

}  // namespace game
