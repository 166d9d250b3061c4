/*
 * Runs a timer that restarts on each enable and writes the resulting alpha to the Image on the
 * same object. Updates add unscaled time, wait out the hold, then blend linearly. Without an Image
 * the timer still runs and can still hide the object.
 */
#include "engine/ui/image_fade.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/image.h"

namespace engine {

void ImageFade::reflect(TypeBuilder<ImageFade>& t) {
  t.field<&ImageFade::from_alpha>("from_alpha")
      .field<&ImageFade::to_alpha>("to_alpha")
      .field<&ImageFade::hold_seconds>("hold_seconds")
      .field<&ImageFade::fade_seconds>("fade_seconds")
      .field<&ImageFade::hide_when_done>("hide_when_done");
}

void ImageFade::set_alpha(float alpha) {
  if (auto* image = game_object().get_component<Image>()) image->color.a = std::clamp(alpha, 0.f, 1.f);
}

void ImageFade::on_enable() {
  elapsed_ = 0.f;
  set_alpha(from_alpha);
}

void ImageFade::update() {
  elapsed_ += world().time().unscaled_delta;
  const float fading = elapsed_ - std::max(hold_seconds, 0.f);
  if (fading < 0.f) return;
  // A fade_seconds of zero or less jumps to the end. With a hold of 1 and a fade of 0.5, 1.25
  // elapsed seconds give t = 0.5.
  const float t = fade_seconds > 0.f ? std::min(fading / fade_seconds, 1.f) : 1.f;
  set_alpha(from_alpha + (to_alpha - from_alpha) * t);
  if (t >= 1.f && hide_when_done) game_object().set_active(false);
}

}  // namespace engine
