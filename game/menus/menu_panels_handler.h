#pragma once
// Panels that appear one after another, 3 s apart, and stay; 3 s after the
// last one appeared all are hidden and the first is shown again at once.
// Runs from the moment it is first shown for as long as its object stays
// active.
#include "engine/core/reflection.h"

namespace game {

class MenuPanelsHandler : public engine::Component {
 public:
  static constexpr float kStepS = 3.f;  // game seconds between two panels

  engine::List<engine::Ref<engine::GameObject>> panels;  // in showing order
  int32_t count = 0;                                      // index of the next panel

  void on_start() override;

  static void reflect(engine::TypeBuilder<MenuPanelsHandler>& t) {
    t.field<&MenuPanelsHandler::panels>("panels", {.min_size = 1}).field<&MenuPanelsHandler::count>("count");
  }

 private:
  engine::Sequence reveal();
};

}  // namespace game
