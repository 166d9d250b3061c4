#pragma once
// A background that changes picture every 5 s, in the order of `bg`, over
// and over, from the moment it is first shown for as long as its object
// stays active.
#include "engine/core/reflection.h"
#include "engine/ui/image.h"

namespace game {

class ChangeBg : public engine::Component {
 public:
  static constexpr float kShowS = 5.f;  // game seconds each picture stays

  engine::Ref<engine::Image> sourceImg;
  engine::List<engine::Sprite> bg;  // the backgrounds, in showing order
  int32_t count = 0;                // index of the next picture

  void on_start() override;

  static void reflect(engine::TypeBuilder<ChangeBg>& t) {
    t.field<&ChangeBg::sourceImg>("sourceImg").field<&ChangeBg::bg>("bg", {.min_size = 1}).field<&ChangeBg::count>("count");
  }

 private:
  engine::Sequence cycle();
};

}  // namespace game
