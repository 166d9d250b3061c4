#pragma once
// ScreenOverlay: something the window lays over the whole picture, above
// every canvas (the advert's stand-in, engine/platform/advert_overlay.h).
// The renderer only asks it whether it shows and for its draw items, so the
// interface below the window needs to know nothing of what it is.
#include "engine/core/math.h"

namespace engine {

class UiDrawList;

class ScreenOverlay {
 public:
  virtual ~ScreenOverlay() = default;
  virtual bool shown() const = 0;
  // Appends the overlay to `list` for a screen of `screen` pixels.
  virtual void add_to(UiDrawList& list, const Vec2& screen) const = 0;
};

}  // namespace engine
