#pragma once
// A promotion banner: while enabled it shows its pictures in order, 3 s each,
// over and over, the first at once; its button (GotoLink) opens the link of
// the picture on show. Each enabling starts again from the first picture. A
// banner of one picture keeps the picture the scene gives its image.
//
// The links are scene data, one per picture (urls[i] belongs to
// swapImges[i]); they open through the device (http and https only).
#include <string>
#include <vector>

#include "engine/core/reflection.h"
#include "engine/ui/image.h"

namespace game {

class SwapBannerImages : public engine::Component {
 public:
  static constexpr float kShowS = 3.f;  // game seconds each picture stays

  engine::Ref<engine::Image> sourceImg;
  engine::List<engine::Sprite> swapImges;  // the banner pictures, in showing order
  engine::List<std::string> urls;          // the link of each picture, same index

  void on_enable() override;
  void on_disable() override { stop_sequences(); }
  void GotoLink();  // opens the link of the picture on show

  // Index of the picture to show next, and of the one on show.
  int32_t next_picture() const { return count; }
  int32_t picture_shown() const { return urlCount; }

  static void reflect(engine::TypeBuilder<SwapBannerImages>& t) {
    using B = SwapBannerImages;
    t.field<&B::sourceImg>("sourceImg")
        .field<&B::swapImges>("swapImges", {.min_size = 1})
        .field<&B::urls>("urls", {.min_size = 1})
        .op<&B::GotoLink>("GotoLink")
        .validator<&B::check_data>();
  }

 private:
  static void check_data(const SwapBannerImages& banner, std::vector<std::string>& problems);
  engine::Sequence cycle();

  int32_t count = 0;     // the picture to show next
  int32_t urlCount = 0;  // the picture on show, and so the link to open
};

}  // namespace game
