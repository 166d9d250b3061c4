/*
 * Plays a timed dive and hands over to the stunt game on landing. The intro coroutine only flips
 * flags and objects, while update does the moving for as long as those flags are true.
 */
#include "game/stunts/diving_intro.h"

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/stunts/stunt_game_manager.h"

namespace game {

void DivingCam::on_start() {
  forward = true;
  left = true;
  start_sequence(intro());
}

engine::Sequence DivingCam::intro() {
  co_await engine::wait(4.f);
  // The carrier has covered about 52 units by now (13 × 4 s).
  forward = false;
  co_await engine::wait(2.f);
  // Ends both the drift and the look_at, 6 s after the start.
  left = false;
  robot->set_active(true);
  co_await engine::wait(2.f);
  landing->set_active(true);
  game_object().set_active(false);
}

void DivingCam::update() {
  const float dt = world().time().delta;
  if (forward) ambulance->translate(ambulance->forward() * (kCarrierSpeed * dt));
  if (left) {
    cam->translate(-cam->right() * (kDriftSpeed * dt));
    cam->look_at(robot->position());
  }
}

void Landing::on_trigger_enter(engine::Collider& other) {
  engine::GameObject& diver = other.body_object();
  if (!diver.compare_tag("Destiny")) return;
  // Retagged before landing, so a second trigger entry fails the tag test and StartGame is not
  // called again.
  diver.set_tag("Untagged");
  Land();
}

void Landing::Land() {
  engine::Animator& animator = *heroAnim;
  animator.set_bool("Land", true);
  if (auto* body = animator.game_object().get_component<engine::Rigidbody>()) world().destroy(*body);
  StuntGameManager::instance->StartGame();
}

}  // namespace game
