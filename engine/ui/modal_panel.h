#pragma once
// ModalPanel: a panel that, while it shows, is the top of the interface (a
// pause panel over the HUD, a settings panel over a menu). Everything drawn
// before it takes no fingers, no hover and none of the keys' focus until it
// hides: a tap beside the panel reaches nothing under it, the arrow keys
// stay among its buttons, Escape presses its back button. What is drawn
// after it (its own children, later objects, canvases of a higher
// sort_order) works as usual. It draws nothing itself.
#include "engine/core/reflection.h"

namespace engine {

class ModalPanel : public Component {
 public:
  static void reflect(TypeBuilder<ModalPanel>&) {}
};

}  // namespace engine
