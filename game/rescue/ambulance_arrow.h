#pragma once
// A guide arrow: turns its object to face `target` every frame.
#include "engine/core/reflection.h"

namespace game {

class AmbulanceArrow : public engine::Component {
 public:
  static inline engine::Ref<AmbulanceArrow> instance;  // the last one activated

  engine::Ref<engine::GameObject> target;

  void on_start() override { instance = this; }
  void update() override;

  static void reflect(engine::TypeBuilder<AmbulanceArrow>& t) { t.field<&AmbulanceArrow::target>("target"); }
};

// Points the guide arrow carried by `arrow_object` at `target`.
void point_arrow(engine::GameObject& arrow_object, engine::GameObject* target);

}  // namespace game
