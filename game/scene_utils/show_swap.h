#pragma once
// A two-picture blinker: while enabled, `img` changes picture every 0.5 s,
// sprites[0] first (0.5 s after it is enabled), then sprites[1], and so on.
// It starts over each time it is enabled and stops when disabled.
#include "engine/core/reflection.h"
#include "engine/ui/image.h"

namespace game {

class ShowSwap : public engine::Component {
 public:
  static constexpr float kStepS = 0.5f;  // game seconds between two changes

  engine::Ref<engine::Image> img;
  engine::List<engine::Sprite> sprites;  // the two pictures shown in turn

  void on_enable() override { start_sequence(blink()); }
  void on_disable() override { stop_sequences(); }

  static void reflect(engine::TypeBuilder<ShowSwap>& t) {
    t.field<&ShowSwap::img>("img").field<&ShowSwap::sprites>("sprites", {.min_size = 2});
  }

 private:
  engine::Sequence blink();
};

}  // namespace game
