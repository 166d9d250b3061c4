#pragma once
// A tip line: when first shown it picks one of its tips at random (the
// engine's seeded generator) and shows it in `text`.
#include <string>

#include "engine/core/reflection.h"
#include "engine/ui/text_label.h"

namespace game {

class ShowTip : public engine::Component {
 public:
  engine::Ref<engine::TextLabel> text;
  engine::List<std::string> tips{
      "Tip: Be on time to serve the humanity",
      "Tip: Drive fast and carefully to avoid any tragedy",
      "Tip: You are the hero show your abilities",
  };
  int32_t n = 0;  // index of the tip shown

  void on_start() override;

  static void reflect(engine::TypeBuilder<ShowTip>& t) {
    t.field<&ShowTip::text>("text").field<&ShowTip::tips>("tips", {.min_size = 1}).field<&ShowTip::n>("n");
  }
};

}  // namespace game
