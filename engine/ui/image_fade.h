#pragma once
// ImageFade: each time its object is shown, its Image's alpha goes from
// `from_alpha` to `to_alpha` over `fade_seconds` after `hold_seconds`; with
// `hide_when_done` the object then hides itself. A fade overlay shown at a
// hand-over so clears the view again on its own.
//
// Counted in real seconds: a fade ends even while the game's time is
// stopped (a paused level), so it can never leave the screen covered.
#include "engine/core/reflection.h"

namespace engine {

class Image;

class ImageFade : public Component {
 public:
  float from_alpha = 1.f;     // 0..1
  float to_alpha = 0.f;       // 0..1
  float hold_seconds = 0.f;   // real seconds at from_alpha first, >= 0
  float fade_seconds = 0.5f;  // real seconds of the fade, >= 0
  bool hide_when_done = true;

  void on_enable() override;
  void update() override;

  static void reflect(TypeBuilder<ImageFade>& t);

 private:
  void set_alpha(float alpha);
  float elapsed_ = 0.f;
};

}  // namespace engine
