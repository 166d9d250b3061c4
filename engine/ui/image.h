#pragma once
// Image: a sprite of the interface drawn in its object's UiRect, tinted by
// `color`. A filled image shows only the `fill_amount` part of the sprite
// (progress bars, timers), revealed the way `fill_method` says.
#include "engine/core/reflection.h"
#include "engine/ui/sprite.h"

namespace engine {

class Image : public Component {
 public:
  enum FillMethod : int32_t { kFillHorizontal = 0, kFillVertical = 1, kFillRadial = 2 };

  Sprite sprite;                   // empty: a plain rectangle of `color`
  Vec4 color{1.f, 1.f, 1.f, 1.f};  // RGBA, each 0..1
  bool filled = false;             // draw only the fill_amount part
  int32_t fill_method = kFillHorizontal;  // FillMethod: 0 left to right, 1 bottom to top, 2 clockwise from the top

  // Always within 0..1, whatever was set or loaded.
  float fill_amount() const { return clamp_fill(fill_amount_); }
  // Clamped to 0..1 (NaN reads as 0).
  void set_fill_amount(float amount) { fill_amount_ = clamp_fill(amount); }

  void on_wake() override { fill_amount_ = clamp_fill(fill_amount_); }

  static float clamp_fill(float amount) { return !(amount > 0.f) ? 0.f : amount > 1.f ? 1.f : amount; }
  static void reflect(TypeBuilder<Image>& t);

 private:
  float fill_amount_ = 1.f;  // 0..1
};

}  // namespace engine
