/*
 * Drives an elephant, a tiger and civilians by pairing a mover or agent with a matching clip or
 * animator flag. The elephant and the tiger fetch their parts in on_start, and their later methods
 * rely on that. A civilian fetches its parts at the moment it decides.
 */
#include "game/jungle_scenes/bystanders.h"

#include "engine/physics/collider.h"

namespace game {

void ElephantAttack::on_start() {
  spline_ = game_object().get_component<engine::SplineMover>();
  anim_ = game_object().get_component<engine::ClipPlayer>();
}

void ElephantAttack::Attack() {
  // Paused first, so the attack plays on the spot.
  spline_->pause();
  anim_->play("Attack");
  call_later(&ElephantAttack::PlayRun, 1.9f);
}

void ElephantAttack::PlayRun() {
  spline_->resume();
  anim_->play("Run");
}

void TigerEscape::on_start() {
  agent_ = game_object().get_component<engine::NavAgent>();
  anim_ = game_object().get_component<engine::ClipPlayer>();
  anim_->set_speed("Run", kRunSpeed);
}

void TigerEscape::update() {
  engine::NavAgent* agent = agent_.get();
  // Sent again each frame, so a point that moves is still followed; while the agent is off nothing
  // is sent.
  if (agent && agent->enabled()) agent->set_destination(destinationPoints[0]->position());
}

void TigerEscape::on_trigger_enter(engine::Collider& other) {
  engine::GameObject& comer = other.game_object();
  if (comer.compare_tag("Player") || comer.name() == "Vehicle") {
    if (auto* box = game_object().get_component<engine::BoxCollider>()) box->set_enabled(false);
    agent_->set_enabled(true);
    anim_->play("Run");
  } else if (comer.compare_tag("Destiny")) {
    game_object().set_active(false);
  }
}

void SetCivillianDestination::Check() {
  engine::GameObject& civilian = game_object();
  const engine::Ref<engine::Animator> animator = civilian.get_component<engine::Animator>();
  // Read when Check runs: a tag set after that no longer changes the outcome.
  if (civilian.compare_tag("Dead")) {
    animator->set_bool("Death", true);
    if (engine::GameObject* blood = civilian.find_child("blood")) blood->set_active(true);
    return;
  }
  const engine::Ref<engine::NavAgent> agent = civilian.get_component<engine::NavAgent>();
  agent->set_enabled(true);
  agent->set_destination(dest->position());
  animator->set_bool("Run", true);
}

}  // namespace game
