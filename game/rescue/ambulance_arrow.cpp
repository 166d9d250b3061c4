/*
 * Turns an arrow toward its target on each update, and lets other code change the target through
 * the object that carries the arrow.
 */
#include "game/rescue/ambulance_arrow.h"

namespace game {

void AmbulanceArrow::update() {
  engine::GameObject* goal = target.get();
  // Without a target the arrow keeps its last rotation.
  if (!goal) return;
  const engine::Vec3 to = goal->position() - game_object().position();
  // The limit is on the squared distance: 1e-8 means 0.0001 units. Any closer and there is no
  // usable direction to look along.
  if (glm::dot(to, to) > 1e-8f) game_object().set_rotation(engine::look_rotation(to));
}

void point_arrow(engine::GameObject& arrow_object, engine::GameObject* target) {
  if (auto* arrow = arrow_object.get_component<AmbulanceArrow>()) arrow->target = target;
}

}  // namespace game
