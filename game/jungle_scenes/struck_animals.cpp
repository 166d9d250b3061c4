#include "game/jungle_scenes/struck_animals.h"

#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_agent_mover.h"

namespace game {

namespace {

void stop_mover(engine::GameObject& animal) {
  if (auto* mover = animal.get_component<engine::NavAgentMover>()) mover->stop();
}

}  // namespace

void BearAccident::Hit() {
  anim_->play("Death");
  stop_mover(game_object());
}

void CrocoAccident::Hit() {
  anim_->play("Death");
  anim_->set_speed("Death", kDeathSpeed);
}

void DogAccident::Hit() {
  engine::GameObject& dog = game_object();
  animator_->set_bool("idle", true);
  stop_mover(dog);
  if (auto* agent = dog.get_component<engine::NavAgent>()) agent->set_enabled(false);
  if (engine::GameObject* camera = dog.find_child("Camera1")) camera->set_parent(nullptr, true);
  // The quaternion's x read as degrees keeps a near-zero tilt: the dog lies
  // on its side facing its parent's +x, whatever its heading was.
  const float x = dog.local_rotation().x;
  dog.set_local_rotation(engine::quat_from_euler_deg({x, 90.f, -90.f}));
}

}  // namespace game
